#include "practice/Draws.h"

#include "platform/Random.h"

#include <algorithm>
#include <utility>

namespace lq::practice {

namespace {

constexpr int kQuestionColumn = 1;
constexpr int kNoAnswerColumn = 7;

// At least one column the second sweep may take holds a key not yet asked:
// when none does, a choice is drawn again from the keys left. False when the
// list has none left.
bool MakeRoomForAQuestion(WordRow& row, int n, const AskedKeys& asked, std::optional<int> lastColumn) {
  for (int c = 2; c <= 6; ++c)
    if (c != lastColumn && !asked.Has(row[size_t(c)]))
      return true;
  const int c = lastColumn == 2 ? 3 : 2;
  const int start = Random(n);
  for (int i = 0; i < n; ++i) {
    const int key = (start + i) % n;
    if (asked.Has(key))
      continue;
    // Left only under the letter just used: it changes places.
    for (int j = 2; j <= 6; ++j)
      if (row[size_t(j)] == key)
        std::swap(row[size_t(j)], row[size_t(c)]);
    row[size_t(c)] = qint16(key);
    return true;
  }
  return false;
}

} // namespace

void DrawSentences(PerPosition<QString>& keys, int count, int n, AskedKeys* asked) {
  Draw draw;
  for (int i = 1; i <= count; ++i) {
    // Once every key is asked, they come back as out of a test.
    const bool left = asked && asked->Size() < n;
    const int key = draw.Next(n, [asked, left](int k) { return !left || !asked->Has(k); });
    if (asked)
      asked->Add(key);
    keys[size_t(i)] = QString::number(key);
  }
}

void DrawWordRows(PerPosition<WordRow>& rows, PerPosition<QString>& questionKeys, int count, int n,
                  AskedKeys* asked) {
  Draw draw;
  // The five choices of a question are five different records, so no text
  // is offered twice; in a test, none is a question already asked.
  for (int p = 1; p <= count; ++p) {
    WordRow& row = rows[size_t(p)];
    for (int c = 2; c <= 6; ++c)
      row[size_t(c)] = qint16(draw.Next(n, [&row, c, asked](int key) {
        return std::find(row.begin() + 2, row.begin() + c, key) == row.begin() + c && !(asked && asked->Has(key));
      }));
    row[kNoAnswerColumn] = qint16(n);
  }
  for (int p = 1; p <= count; ++p) {
    WordRow& row = rows[size_t(p)];
    const bool fresh = asked && MakeRoomForAQuestion(row, n, *asked, draw.Last());
    const int c = draw.Next(7, [&row, asked, fresh](int column) {
      return column >= 2 && !(fresh && asked->Has(row[size_t(column)]));
    });
    row[kQuestionColumn] = row[size_t(c)];
    questionKeys[size_t(p)] = QString::number(row[kQuestionColumn]);
    if (asked)
      asked->Add(row[kQuestionColumn]);
  }
}

} // namespace lq::practice
