#include "practice/Draws.h"

#include "platform/Random.h"

#include <algorithm>
#include <vector>
#include <utility>
#include <vector>

namespace lq::practice {

namespace {

constexpr int kQuestionColumn = 1;
constexpr int kNoAnswerColumn = 7;

// At least one column the second sweep may take holds a key not yet asked:
// when none does, a choice is drawn again from the keys left. False when the
// list has none left.
bool MakeRoomForAQuestion(WordRow& row, const QuestionKeys& bank, const AskedKeys& asked,
                          std::optional<int> lastColumn, const ChoiceRule& admits) {
  const int n = int(bank.size());
  for (int c = 2; c <= 6; ++c)
    if (c != lastColumn && !asked.Has(row[size_t(c)]))
      return true;
  const int c = lastColumn == 2 ? 3 : 2;
  // A key that comes in from outside the row must also fit beside the four
  // that stay, while one does.
  std::function<bool(int)> fits;
  if (admits) {
    std::vector<qint16> others;
    for (int j = 2; j <= 6; ++j)
      if (j != c)
        others.push_back(row[size_t(j)]);
    fits = admits(others);
    bool any = false;
    for (int i = 0; i < n && !any; ++i)
      any = !asked.Has(bank[size_t(i)]) && fits(bank[size_t(i)]);
    if (!any)
      fits = {};
  }
  const int start = Random(n);
  for (int i = 0; i < n; ++i) {
    const int key = bank[size_t((start + i) % n)];
    if (asked.Has(key))
      continue;
    if (fits && std::find(row.begin() + 2, row.begin() + 7, key) == row.begin() + 7 && !fits(key))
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

QuestionKeys KeysUpTo(int n) {
  QuestionKeys keys(size_t(std::max(n, 0)));
  for (int i = 0; i < n; ++i)
    keys[size_t(i)] = i;
  return keys;
}

void DrawSentences(PerPosition<QString>& keys, int count, const QuestionKeys& bank, AskedKeys* asked) {
  const int n = int(bank.size());
  Draw draw;
  for (int i = 1; i <= count; ++i) {
    // Once every key is asked, they come back as out of a test.
    const bool left = asked && asked->Size() < n;
    const int key = bank[size_t(draw.Next(n, [&](int k) { return !left || !asked->Has(bank[size_t(k)]); }))];
    if (asked)
      asked->Add(key);
    keys[size_t(i)] = QString::number(key);
  }
}

void DrawWordRows(PerPosition<WordRow>& rows, PerPosition<QString>& questionKeys, int count, const QuestionKeys& bank,
                  int noAnswerKey, AskedKeys* asked, const ChoiceRule& admits) {
  const int n = int(bank.size());
  Draw draw;
  // The five choices of a question are five different records, so no text
  // is offered twice; in a test, none is a question already asked; and the
  // list may keep some apart.
  for (int p = 1; p <= count; ++p) {
    WordRow& row = rows[size_t(p)];
    for (int c = 2; c <= 6; ++c) {
      const std::function<bool(int)> listAdmits =
          admits ? admits(std::span<const qint16>(row.begin() + 2, row.begin() + c)) : std::function<bool(int)>();
      row[size_t(c)] = qint16(bank[size_t(draw.Next(n, [&](int i) {
        const int key = bank[size_t(i)];
        return std::find(row.begin() + 2, row.begin() + c, key) == row.begin() + c && !(asked && asked->Has(key)) &&
               (!listAdmits || listAdmits(key));
      }))]);
    }
    row[kNoAnswerColumn] = qint16(noAnswerKey);
  }
  for (int p = 1; p <= count; ++p) {
    WordRow& row = rows[size_t(p)];
    const bool fresh = asked && MakeRoomForAQuestion(row, bank, *asked, draw.Last(), admits);
    const int c = draw.Next(7, [&row, asked, fresh](int column) {
      return column >= 2 && !(fresh && asked->Has(row[size_t(column)]));
    });
    row[kQuestionColumn] = row[size_t(c)];
    questionKeys[size_t(p)] = QString::number(row[kQuestionColumn]);
    if (asked)
      asked->Add(row[kQuestionColumn]);
  }
}

std::vector<int> PlanQuestionKeys(int count, const QuestionKeys& bank, const std::vector<int>& mistakes) {
  const int n = int(bank.size());
  std::vector<int> keys(size_t(std::max(count, 0)), -1);
  // The mistakes to places drawn at random: a shuffle of the positions.
  std::vector<int> places(keys.size());
  for (size_t i = 0; i < places.size(); ++i)
    places[i] = int(i);
  for (size_t i = places.size(); i > 1; --i)
    std::swap(places[i - 1], places[size_t(Random(int(i)))]);
  // A mistake the bank no longer has is not asked.
  std::vector<int> held;
  for (int k : mistakes)
    if (std::binary_search(bank.begin(), bank.end(), k))
      held.push_back(k);
  const size_t asked = std::min(held.size(), keys.size());
  for (size_t i = 0; i < asked; ++i)
    keys[size_t(places[i])] = held[i];
  const std::vector<int> chosen(held.begin(), held.begin() + std::ptrdiff_t(asked));
  Draw draw;
  for (size_t p = 0; p < keys.size(); ++p) {
    if (keys[p] >= 0)
      continue;
    keys[p] = bank[size_t(draw.Next(n, [&](int i) {
      const int k = bank[size_t(i)];
      return std::find(chosen.begin(), chosen.end(), k) == chosen.end() && (p == 0 || keys[p - 1] != k) &&
             (p + 1 == keys.size() || keys[p + 1] != k);
    }))];
  }
  return keys;
}

void DrawSentencesFrom(PerPosition<QString>& keys, int count, const QuestionKeys& bank,
                       const std::vector<int>& mistakes) {
  const std::vector<int> plan = PlanQuestionKeys(count, bank, mistakes);
  for (int i = 1; i <= count; ++i)
    keys[size_t(i)] = QString::number(plan[size_t(i - 1)]);
}

void DrawWordRowsAround(PerPosition<WordRow>& rows, PerPosition<QString>& questionKeys, int count,
                        const QuestionKeys& bank, int noAnswerKey, const std::vector<int>& mistakes,
                        const ChoiceRule& admits) {
  const int n = int(bank.size());
  const std::vector<int> plan = PlanQuestionKeys(count, bank, mistakes);
  Draw letters, choices;
  for (int p = 1; p <= count; ++p) {
    WordRow& row = rows[size_t(p)];
    const int question = plan[size_t(p - 1)];
    const int before = p > 1 ? rows[size_t(p - 1)][6] : -1;
    const int letter = letters.Next(7, [&](int c) { return c >= 2 && !(c == 2 && question == before); });
    row[size_t(letter)] = qint16(question);
    std::vector<qint16> chosen{qint16(question)};
    for (int c = 2; c <= 6; ++c) {
      if (c == letter)
        continue;
      const std::function<bool(int)> listAdmits =
          admits ? admits(std::span<const qint16>(chosen)) : std::function<bool(int)>();
      row[size_t(c)] = qint16(bank[size_t(choices.Next(n, [&](int i) {
        const int key = bank[size_t(i)];
        return key != question && std::find(row.begin() + 2, row.begin() + c, key) == row.begin() + c &&
               !(c == 2 && key == before) && (!listAdmits || listAdmits(key));
      }))]);
      chosen.push_back(row[size_t(c)]);
    }
    row[kNoAnswerColumn] = qint16(noAnswerKey);
    row[kQuestionColumn] = qint16(question);
    questionKeys[size_t(p)] = QString::number(question);
  }
}

} // namespace lq::practice
