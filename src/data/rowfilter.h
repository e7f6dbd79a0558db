#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <vector>

namespace data {

// A dataset filter as the programs write it: `Campo='testo'` or `Campo=12`, terms joined by AND.
// Names are matched without regard to case, texts exactly, numbers as numbers; a null never passes.
class RowFilter {
public:
    // Reads a condition; false and the reason in *error when it cannot be read. A blank condition gives
    // the empty filter, which every row passes.
    [[nodiscard]] bool parse(const QString& condition, QString* error);
    bool isEmpty() const { return m_terms.empty(); }

    // Ties each term to a column; false and the first name the query lacks in *missing.
    [[nodiscard]] bool bind(const std::function<int(QStringView)>& fieldIndex, QString* missing);
    // Only after bind().
    bool passes(const QVector<QVariant>& values) const;

private:
    struct Term {
        QString field;
        int index = -1;
        bool isText = false;
        QString text;
        double number = 0; // the constant as a number: a number, or a text that reads as one
        bool hasNumber = false;
        QDate date; // a text constant read as a date, for date fields
    };
    static bool matches(const Term& term, const QVariant& value);

    std::vector<Term> m_terms;
};

} // namespace data
