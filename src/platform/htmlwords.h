#pragma once

#include <QStringView>

// What of a word a table printed on paper keeps whole, and so what its type is made small for: the words
// of the language and the codes in use. A longer word (an address, codes joined by "/", letters typed
// without a blank) keeps whole only its pieces between the joins, and breaks where its column ends.
namespace platform {

// The characters after which a long word breaks first: the joins of addresses, names and codes.
inline bool breaksAfter(QChar c) {
    return c == u'/' || c == u'-' || c == u'_' || c == u'.';
}

// The most characters of a word kept whole: more than the longest words of the language (26 letters) and
// than the codes the forms carry (a CUI has 21 characters, a CUP 15, an IBAN 27).
constexpr qsizetype kLongestWholeWord = 30;

// Calls `part(from, length)` for each part of `word` (a word: no blanks in it) that stays whole: the word
// itself when it has no more than kLongestWholeWord characters, else each of its pieces up to and with a
// join that has no more than that. A piece longer than that stays whole nowhere.
template <typename Part> void wholeParts(QStringView word, Part&& part) {
    if (word.size() <= kLongestWholeWord) {
        part(qsizetype(0), word.size());
        return;
    }
    for (qsizetype from = 0; from < word.size();) {
        qsizetype to = from;
        while (to < word.size() && !breaksAfter(word[to]))
            ++to;
        to = qMin(to + 1, word.size());
        if (to - from <= kLongestWholeWord)
            part(from, to - from);
        from = to;
    }
}

// The characters of the longest part of `word` that stays whole (0 when none does).
inline qsizetype longestWholePart(QStringView word) {
    qsizetype longest = 0;
    wholeParts(word, [&](qsizetype, qsizetype length) { longest = qMax(longest, length); });
    return longest;
}

} // namespace platform
