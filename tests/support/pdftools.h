#pragma once

#include <QList>
#include <QMap>
#include <QRectF>
#include <QString>

// Reading back the PDF files the programs write, with poppler's command-line tools.

// The fields pdfinfo prints ("Pages", "Title", "Page size", ...); empty when it fails.
QMap<QString, QString> pdfInfo(const QString& file);

// The words of a PDF with their boxes in points, from pdftotext -bbox.
struct PdfWord {
    int page = 0; // 1-based
    QString text;
    QRectF box;

    // The box in 1/600 inch, the layout unit of the printouts.
    QRectF layoutBox() const;
};
QList<PdfWord> pdfWords(const QString& file);

// The height of a word's box from pdftotext per point of its type: the box spans its font's ascent and
// descent. The largest of the PDF's fonts, so that a type size read as a box's height divided by it is never
// read larger than it is; 0 when the PDF names no font's ascent.
qreal pdfBoxHeightPerPoint(const QString& file);

// The pieces in which `word` reads back from the PDF, in order: the whole word, or a first piece and each
// next one starting the line below the one before it, at or left of where the first starts. Empty when
// it does not read back so. Ligatures read back as their letters.
QStringList pdfPieces(const QList<PdfWord>& words, const QString& word);

// The words of one line of text: consecutive words on `page` starting with `first`, as many as `count`.
QList<PdfWord> pdfLine(const QList<PdfWord>& words, int page, const QString& first, int count);
