/*
 * Writes the demo body's own rows into one year's database and computes the personal tax codes and
 * VAT check digit those rows carry. writeDemoBody builds four Inserters over the Ente,
 * Responsabile, Consiglieri and Zone tables and stops at the first one that fails to open or
 * insert. It fills the officials, then the council, then the zones, and the Ente row last. The
 * names of the officials and zones go back through BodyNames, so the works written later can refer
 * to them. taxCode builds three letters from the surname and three from the name, then adds the
 * birth date, sex and place code, and ends with the check character from taxCodeCheck.
 */
#include "body.h"

#include "inserter.h"
#include "installer.h"

#include "data/connection.h"

namespace installer {

namespace {

const char* const kPlace = "A509"; // the cadastral code that the demo people are born in

// One demo person; the strings are UTF-8 literals, and birth and female feed the date and sex part
// of the tax code.
struct Person {
    const char* titolo;
    const char* nome;
    const char* cognome;
    const char* qualifica;
    QDate birth;
    bool female;
};

// Letters without accents, upper-cased, for the tax code.
QString plainLetters(const QString& s) {
    // NFD splits an accented letter into its base letter and a combining mark, which isLetter
    // rejects, so "Niccolò" gives "NICCOLO". Spaces, apostrophes and non-ASCII letters with no
    // decomposition are dropped.
    QString out;
    for (QChar c : s.normalized(QString::NormalizationForm_D))
        if (c.isLetter() && c.unicode() < 0x80)
            out += c.toUpper();
    return out;
}

// Only upper-case vowels match, which is enough because every caller passes text from
// plainLetters.
bool isVowel(QChar c) {
    return QStringLiteral("AEIOU").contains(c);
}

QString threeLetters(const QString& text, bool isName) {
    QString consonants, vowels;
    for (QChar c : plainLetters(text))
        (isVowel(c) ? vowels : consonants) += c;
    // A name with four or more consonants skips its second consonant: "Francesca" has F,R,N,C,S,C
    // and gives "FNC". "Marco" has only three and gives "MRC".
    if (isName && consonants.size() >= 4)
        return QString(consonants[0]) + consonants[2] + consonants[3];
    // Consonants come first, then vowels, then X padding: "Ferri" gives "FRR", and "Bo" gives
    // "BOX".
    return (consonants + vowels + QStringLiteral("XXX")).left(3);
}

} // namespace

// The input is expected to be upper-case digits or letters A–Z, so that index stays within the 36
// entries. If it is shorter than fifteen characters, only the characters present are summed.
QChar taxCodeCheck(const QString& first15) {
    static const int odd[36] = {1,  0,  5,  7,  9,  13, 15, 17, 19, 21,                            // 0-9
                                1,  0,  5,  7,  9,  13, 15, 17, 19, 21, 2, 4, 18, 20, 11, 3, 6, 8, // A-R
                                12, 14, 16, 10, 22, 25, 24, 23};                                   // S-Z
    int sum = 0;
    for (int i = 0; i < 15 && i < first15.size(); ++i) {
        const QChar c = first15[i].toUpper();
        // Digits index the table by their value and letters index it at 10 and up, so 'A' gives
        // 10. In the even sum, 'A' and '0' both count 0.
        const int index = c.isDigit() ? c.digitValue() : 10 + (c.unicode() - u'A');
        const int even = c.isDigit() ? c.digitValue() : c.unicode() - u'A';
        // i is 0-based, so i = 0, 2, 4… are the 1st, 3rd, 5th… characters and use the table. The
        // others add their plain value.
        sum += (i % 2 == 0) ? odd[index] : even; // position 1 is odd
    }
    return QChar(u'A' + sum % 26);
}

QString taxCode(const QString& surname, const QString& name, const QDate& birth, bool female,
                const QString& placeCode) {
    // The birth month picks one of these twelve letters: April (4) picks index 3, 'D', and
    // September picks 'P'.
    static const char months[] = "ABCDEHLMPRST";
    QString code = threeLetters(surname, false) + threeLetters(name, true);
    code += QStringLiteral("%1").arg(birth.year() % 100, 2, 10, QLatin1Char('0'));
    code += QLatin1Char(months[birth.month() - 1]);
    // Women get 40 added to the birth day, so Laura Conti, born on the 3rd, gets "43". The year
    // keeps two digits, so 1968 gives "68".
    code += QStringLiteral("%1").arg(birth.day() + (female ? 40 : 0), 2, 10, QLatin1Char('0'));
    code += placeCode;
    // For Marco Ferri, born 12 April 1968, the fifteen characters are "FRRMRC68D12A509", and the
    // check character is appended to them.
    return code + taxCodeCheck(code);
}

// tenDigits must hold at least ten characters.
QString vatNumber(const QString& tenDigits) {
    int sum = 0;
    for (int i = 0; i < 10; ++i) {
        const int d = tenDigits[i].digitValue();
        // Digits at 0-based even positions count as they are. Each other digit is doubled, and if
        // the result is above 9, 9 is taken off: 7 gives 14 and then 5.
        if (i % 2 == 0) {
            sum += d;
        } else {
            const int twice = 2 * d;
            sum += twice > 9 ? twice - 9 : twice;
        }
    }
    // The outer % 10 turns a sum that already ends in 0 into the check digit 0 rather than "10".
    // For "0000000001", the last digit doubles to 2, so the check digit is 8.
    return tenDigits + QString::number((10 - sum % 10) % 10);
}

QString demoBodyName() {
    return QStringLiteral("Valfiorita");
}

// names is written only when every insert succeeds. error may be null.
bool writeDemoBody(data::Connection& db, int year, BodyNames* names, QString* error) {
    // Every row takes this code as its Id_Ente.
    const QString code = QString::fromLatin1("001");
    // clang-format off
    const QList<Person> officials = {
        {"Ing.", "Marco", "Ferri", "Responsabile del Settore Lavori Pubblici", QDate(1968, 4, 12), false},
        {"Arch.", "Laura", "Conti", "Responsabile del Servizio Urbanistica", QDate(1975, 9, 3), true},
        {"Geom.", "Paolo", "Greco", "Istruttore tecnico", QDate(1981, 1, 22), false},
    };
    const QList<Person> council = {
        {"Sig.", "Giuseppe", "Marino", "Sindaco", QDate(1964, 6, 30), false},
        {"Dott.ssa", "Anna", "Ricci", "Assessore", QDate(1972, 11, 5), true},
        {"Sig.", "Luca", "Bruno", "Assessore", QDate(1979, 2, 17), false},
        {"Avv.", "Francesca", "Gallo", "Presidente Consiglio", QDate(1970, 8, 9), true},
        {"Sig.", "Antonio", "Costa", "Consigliere", QDate(1958, 12, 1), false},
        {"Sig.ra", "Maria", "Fontana", "Consigliere", QDate(1983, 5, 21), true},
        {"Dott.", "Stefano", "Moretti", "Consigliere", QDate(1976, 3, 14), false},
    };
    struct Zone { const char* name; double perimetro, superficie; int residenti, stagionali; const char* text; };
    const QList<Zone> zones = {
        {"Centro storico", 3.2, 0.6, 1850, 400, "Il nucleo antico intorno alla piazza del Municipio."},
        {"Borgo Nuovo", 4.1, 1.3, 2100, 150, "Il quartiere residenziale sorto a valle del centro."},
        {"Frazione San Rocco", 6.5, 5.2, 720, 300, "La frazione collinare a nord del capoluogo."},
        {"Zona artigianale", 3.8, 0.9, 60, 0, "L'area delle attività produttive lungo la provinciale."},
        {"Contrada Piano Grande", 9.4, 11.7, 410, 650, "Le case sparse e i terreni agricoli della piana."},
    };
    // clang-format on

    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    // Each Inserter is named with its table and the columns that its insert lists fill, position
    // by position.
    Inserter ente(db, QStringLiteral("Ente"),
                  {"ID_Ente",
                   "Denominazione",
                   "Nome_Ente",
                   "Latitudine",
                   "Longitudine",
                   "Altitudine",
                   "Provincia",
                   "Pop_Residente",
                   "Pop_Stagionale",
                   "Territorio",
                   "Perimetro",
                   "COD_ISTAT",
                   "COD_FISC",
                   "DataPubblicazione",
                   "Data_Approvazione",
                   "Tipo_Provvedimento",
                   "Numero_Provvedimento",
                   "PassWord",
                   "Resp_Cod_FISC",
                   "COD_Amministrativo",
                   "Ufficio",
                   "Indirizzo",
                   "CAP",
                   "Telefono",
                   "Fax",
                   "Email",
                   "Prefisso",
                   "Id_Amministrazione"});
    Inserter responsabili(db, QStringLiteral("Responsabile"),
                          {"Cognome", "Nome", "Titolo", "Indirizzo", "Telefono", "Cellulare", "Email",
                           "DataRicevimento", "Id_Ente", "Cod_FISC", "Qualifica"});
    Inserter consiglieri(db, QStringLiteral("Consiglieri"),
                         {"Id_Ente", "Cognome", "Nome", "Titolo", "Qualifica", "Indirizzo", "Telefono",
                          "Cellulare", "Email", "DataRicevimento", "Cod_FISC", "Parametro"});
    Inserter zone(db, QStringLiteral("Zone"),
                  {"Id_Ente", "Denominazione", "Perimetro", "Superficie", "Pop_Residente", "Pop_Stagionale",
                   "Parametro", "Dscrizione"});
    // All four Inserters are checked before any row is inserted, so a table that cannot be opened
    // stops the call before anything is written.
    for (const Inserter* i : {&ente, &responsabili, &consiglieri, &zone})
        if (!i->ok())
            return fail(i->error());

    const QString domain = QStringLiteral("comune.valfiorita.it");
    auto email = [&](const Person& p) {
        return (QString::fromUtf8(p.nome) + u'.' + QString::fromUtf8(p.cognome)).toLower() + u'@' + domain;
    };
    auto codeOf = [](const Person& p) {
        return taxCode(QString::fromUtf8(p.cognome), QString::fromUtf8(p.nome), p.birth, p.female,
                       QString::fromLatin1(kPlace));
    };

    BodyNames out;
    for (int i = 0; i < officials.size(); ++i) {
        const Person& p = officials[i];
        // The i-th official's numbers count up from the base: office "0825 711200", "0825 711201"
        // and so on, and mobile "333 4561230" and on.
        if (!responsabili.insert({p.cognome, p.nome, p.titolo, QStringLiteral("Piazza Municipio, 1"),
                                  QStringLiteral("0825 71%1").arg(1200 + i),
                                  QStringLiteral("333 45%1").arg(61230 + i), email(p),
                                  QStringLiteral("Lunedì e giovedì - dalle ore 10,30 alle ore 13,00"), code,
                                  codeOf(p), p.qualifica}))
            return fail(responsabili.error());
        // This text must match what Progetti.Responsabile holds, for example "Ing. Marco Ferri",
        // because the works are given these strings.
        out.officials.append(QString::fromUtf8(p.titolo) + u' ' + QString::fromUtf8(p.nome) + u' ' +
                             QString::fromUtf8(p.cognome));
    }
    for (int i = 0; i < council.size(); ++i) {
        const Person& p = council[i];
        const QString role = QString::fromUtf8(p.qualifica);
        // The mayor and assessors get 0 and every other role gets 1, including "Presidente
        // Consiglio".
        const int parametro = (role == u"Sindaco" || role == u"Assessore") ? 0 : 1;
        // DataRicevimento is left as a null QVariant for the council, while the officials get a
        // reception schedule. The addresses step by 4: Via Roma 3, 7, 11 and on.
        if (!consiglieri.insert(
                {code, p.cognome, p.nome, p.titolo, p.qualifica,
                 QStringLiteral("Via Roma, %1").arg(3 + 4 * i), QStringLiteral("0825 73%1").arg(4410 + i),
                 QStringLiteral("347 12%1").arg(80450 + i), email(p), QVariant(), codeOf(p), parametro}))
            return fail(consiglieri.error());
    }
    for (const Zone& z : zones) {
        if (!zone.insert({code, z.name, z.perimetro, z.superficie, z.residenti, z.stagionali, 0, z.text}))
            return fail(zone.error());
        // The zone names are kept in table order, so a work's zone index 0 means "Centro storico".
        out.zones.append(QString::fromUtf8(z.name));
    }
    // Published in the autumn before the programme's first year, adopted in the spring of that year.
    if (!ente.insert({code,
                      QStringLiteral("Comune"),
                      demoBodyName(),
                      QStringLiteral("40.9214"),
                      QStringLiteral("14.7926"),
                      520,
                      QStringLiteral("Avellino"),
                      6240,
                      1450,
                      48.3,
                      31.7,
                      QStringLiteral("015064099"),
                      vatNumber(QStringLiteral("0081234065")),
                      QDate(year - 1, 10, 15).toString(Qt::ISODate),
                      QDate(year, 3, 28).toString(Qt::ISODate),
                      QStringLiteral("Delibera di Consiglio Comunale"),
                      12,
                      QString::fromLatin1(DemoPassword).toUpper(),
                      codeOf(officials[0]),
                      QStringLiteral("A1B2"),
                      QStringLiteral("Ufficio Tecnico Comunale - Settore Lavori Pubblici"),
                      QStringLiteral("Piazza Municipio, 1"),
                      QStringLiteral("83030"),
                      QStringLiteral("0825 711200"),
                      QStringLiteral("0825 711299"),
                      QStringLiteral("lavoripubblici@") + domain,
                      QStringLiteral("0825"),
                      4312}))
        return fail(ente.error());
    // The zones and officials are handed back only after the Ente row is written, so a failure
    // leaves the caller's names untouched.
    if (names)
        *names = out;
    return true;
}

} // namespace installer
