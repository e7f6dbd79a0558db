#include "data/collation.h"

#include <QChar>
#include <QList>

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace data {

namespace {

// What a code point becomes once folded: its canonical decomposition without the combining marks,
// each remaining code point case folded. Usually one code point, none for a mark, a few for some.
void foldInto(char32_t cp, std::u32string& out, int depth = 0) {
    if (depth < 8 && QChar::decompositionTag(cp) == QChar::Canonical) {
        for (const uint part : QChar::decomposition(cp).toUcs4())
            foldInto(part, out, depth + 1);
        return;
    }
    switch (QChar::category(cp)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return;
    default:
        out.push_back(QChar::toCaseFolded(cp));
    }
}

// The folding of every code point of the Basic Multilingual Plane, made once, so that comparing two
// texts allocates nothing. Beyond it (rare in names) the folding is computed on the way.
class FoldTable {
public:
    static constexpr uint32_t kDrop = 0xFFFFFFFFu;
    static constexpr uint32_t kSequence = 0x80000000u; // | offset << 8 | length, into m_sequences

    FoldTable() : m_bmp(0x10000) {
        std::u32string folded;
        for (char32_t cp = 0; cp < 0x10000; ++cp) {
            folded.clear();
            foldInto(cp, folded);
            if (folded.empty()) {
                m_bmp[cp] = kDrop;
            } else if (folded.size() == 1) {
                m_bmp[cp] = folded[0];
            } else {
                m_bmp[cp] = kSequence | uint32_t(m_sequences.size()) << 8 | uint32_t(folded.size());
                m_sequences.insert(m_sequences.end(), folded.begin(), folded.end());
            }
        }
    }

    uint32_t entry(char32_t cp) const { return m_bmp[cp]; }
    const char32_t* sequence(uint32_t entry) const {
        return m_sequences.data() + ((entry & ~kSequence) >> 8);
    }

private:
    std::vector<uint32_t> m_bmp;
    std::vector<char32_t> m_sequences;
};

const FoldTable& foldTable() {
    static const FoldTable table;
    return table;
}

// Bytes that are not UTF-8 get values above Unicode: they sort after every character, in byte order.
constexpr char32_t kBadByte = 0x110000;

// The folded code points of a UTF-8 text, one at a time.
class FoldedText {
public:
    FoldedText(std::string_view text, const FoldTable& table)
        : m_p(reinterpret_cast<const unsigned char*>(text.data())), m_end(m_p + text.size()), m_table(table) {
    }

    // The next folded code point; -1 at the end.
    int64_t next() {
        for (;;) {
            if (m_left > 0) {
                --m_left;
                return *m_pending++;
            }
            if (m_p == m_end)
                return -1;
            const char32_t cp = decode();
            if (cp >= kBadByte)
                return cp;
            if (cp < 0x10000) {
                const uint32_t e = m_table.entry(cp);
                if (e == FoldTable::kDrop)
                    continue;
                if (!(e & FoldTable::kSequence))
                    return e;
                m_pending = m_table.sequence(e);
                m_left = int(e & 0xFF);
                continue;
            }
            m_own.clear();
            foldInto(cp, m_own);
            m_pending = m_own.data();
            m_left = int(m_own.size());
        }
    }

private:
    char32_t decode() {
        const unsigned char lead = *m_p++;
        if (lead < 0x80)
            return lead;
        int extra = 0;
        char32_t cp = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            cp = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            cp = lead & 0x07;
        } else {
            return kBadByte + lead;
        }
        if (m_end - m_p < extra)
            return kBadByte + lead;
        for (int i = 0; i < extra; ++i) {
            if ((m_p[i] & 0xC0) != 0x80)
                return kBadByte + lead;
            cp = cp << 6 | (m_p[i] & 0x3F);
        }
        m_p += extra;
        return cp;
    }

    const unsigned char* m_p;
    const unsigned char* m_end;
    const FoldTable& m_table;
    const char32_t* m_pending = nullptr;
    int m_left = 0;
    std::u32string m_own;
};

unsigned char asciiFolded(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? c | 0x20 : c;
}

// Texts equal once folded: the exact text decides (UTF-8 byte order is code point order).
int tieBreak(std::string_view a, std::string_view b) {
    const size_t common = std::min(a.size(), b.size());
    if (const int c = common ? std::memcmp(a.data(), b.data(), common) : 0)
        return c < 0 ? -1 : 1;
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

int collate(void*, int n1, const void* s1, int n2, const void* s2) {
    return compareItalian(std::string_view(static_cast<const char*>(s1), size_t(n1)),
                          std::string_view(static_cast<const char*>(s2), size_t(n2)));
}

} // namespace

int compareItalian(std::string_view a, std::string_view b) {
    if (a == b) // a sort or a GROUP BY over repeated names compares many equal texts
        return 0;
    const size_t common = std::min(a.size(), b.size());
    // Identical bytes fold alike: skip them eight at a time, then back to the start of a character.
    size_t i = 0;
    for (uint64_t x, y; i + 8 <= common; i += 8) {
        std::memcpy(&x, a.data() + i, 8);
        std::memcpy(&y, b.data() + i, 8);
        if (x != y)
            break;
    }
    auto continues = [](std::string_view t, size_t k) {
        return k < t.size() && (static_cast<unsigned char>(t[k]) & 0xC0) == 0x80;
    };
    while (i > 0 && (continues(a, i) || continues(b, i)))
        --i;
    // Plain ASCII, the common case, is folded byte by byte; the first non-ASCII byte hands over to the
    // full folding from the same place in both texts.
    for (; i < common; ++i) {
        const unsigned char x = a[i];
        const unsigned char y = b[i];
        if ((x | y) & 0x80)
            break;
        if (x != y) {
            const unsigned char fx = asciiFolded(x);
            const unsigned char fy = asciiFolded(y);
            if (fx != fy)
                return fx < fy ? -1 : 1;
        }
    }
    if (i == common) {
        if (a.size() == b.size())
            return tieBreak(a, b);
        // One text goes on: an ASCII byte next is a character, so the shorter text comes first; anything
        // else may be a combining mark that folds to nothing.
        const std::string_view& longer = a.size() > b.size() ? a : b;
        if (!(static_cast<unsigned char>(longer[i]) & 0x80))
            return a.size() < b.size() ? -1 : 1;
    }
    const FoldTable& table = foldTable();
    FoldedText fa(a.substr(i), table);
    FoldedText fb(b.substr(i), table);
    for (;;) {
        const int64_t x = fa.next();
        const int64_t y = fb.next();
        if (x != y)
            return x < y ? -1 : 1;
        if (x < 0)
            break;
    }
    return tieBreak(a, b);
}

bool registerItalianCollation(sqlite3* db, QString* error) {
    const int rc = db ? sqlite3_create_collation_v2(db, "ITALIANO", SQLITE_UTF8, nullptr, collate, nullptr)
                      : SQLITE_MISUSE;
    if (rc == SQLITE_OK)
        return true;
    if (error)
        *error = QStringLiteral("Ordinamento ITALIANO non registrato: %1")
                     .arg(QString::fromUtf8(sqlite3_errstr(rc)));
    return false;
}

} // namespace data
