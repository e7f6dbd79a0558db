#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The system's temporary folder as this process sees it (QDir::tempPath, read from TMPDIR), set to
// `cartella` for the life of this object: where a program writes its print jobs and where its start looks
// for what a killed one left.
class CartellaTemporanea {
public:
    explicit CartellaTemporanea(const QString& cartella)
        : m_aveva(qEnvironmentVariableIsSet("TMPDIR")), m_prima(qgetenv("TMPDIR")) {
        qputenv("TMPDIR", cartella.toUtf8());
    }
    ~CartellaTemporanea() {
        if (m_aveva)
            qputenv("TMPDIR", m_prima);
        else
            qunsetenv("TMPDIR");
    }
    CartellaTemporanea(const CartellaTemporanea&) = delete;
    CartellaTemporanea& operator=(const CartellaTemporanea&) = delete;

private:
    bool m_aveva;
    QByteArray m_prima;
};
