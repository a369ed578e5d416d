#pragma once
#include "practice/Run.h"

#include <QSet>

#include <array>
#include <functional>
#include <span>
#include <vector>

// The draws of the two practice screens, with what a test adds to them: no
// question asked twice within the test.
namespace lq::practice {

// The record keys a test has already asked from one bank.
class AskedKeys {
public:
  bool Has(int key) const { return keys_.contains(key); }
  void Add(int key) { keys_.insert(key); }
  int Size() const { return int(keys_.size()); }

private:
  QSet<int> keys_;
};

// A bank's question keys in order: a draw of Random(n) over them stands for
// the n-th, so a bank keyed 0 to n - 1 draws its own keys.
using QuestionKeys = std::vector<int>;

// The grammar's draw: `count` of the bank's question keys, none the same as
// the one before it. With `asked`, none already asked either, and each one
// drawn is noted there.
void DrawSentences(PerPosition<QString>& keys, int count, const QuestionKeys& bank, AskedKeys* asked);
// The keys 0 to n - 1.
QuestionKeys KeysUpTo(int n);
// Over a bank keyed 0 to n - 1.
inline void DrawSentences(PerPosition<QString>& keys, int count, int n, AskedKeys* asked) {
  DrawSentences(keys, count, KeysUpTo(n), asked);
}

// Per position of the vocabulary: column 1 the question record, 2 to 6 the
// choices A to E, 7 the no-answer key.
using WordRow = std::array<qint16, 8>;

// The vocabulary's draw over a list's question keys; column 7 gets
// `noAnswerKey`. One last accepted number
// runs through both sweeps: the first draws five different choices per
// position, no two neighbours alike; the second picks the question among
// them, its letter never that of the position before. `questionKeys` gets the
// question records' key texts. With `asked`, no question is one already
// asked, and each is noted there; only a list with none left to ask lets
// one come back.
// `admits`, when given, tells for a position's choices drawn so far which
// keys may join them (the list's own rules).
using ChoiceRule = std::function<std::function<bool(int)>(std::span<const qint16> chosen)>;
void DrawWordRows(PerPosition<WordRow>& rows, PerPosition<QString>& questionKeys, int count, const QuestionKeys& bank,
                  int noAnswerKey, AskedKeys* asked, const ChoiceRule& admits = {});
// Over a list keyed 0 to n - 1 with its no-answer record at n.
inline void DrawWordRows(PerPosition<WordRow>& rows, PerPosition<QString>& questionKeys, int count, int n,
                         AskedKeys* asked, const ChoiceRule& admits = {}) {
  DrawWordRows(rows, questionKeys, count, KeysUpTo(n), n, asked, admits);
}

// A run that goes after past mistakes: the question keys, position by
// position, with the `mistakes` (distinct keys of the bank, at most `count`
// of them; others are passed over) at positions drawn at random and every
// other position drawn uniformly from the keys not among them; no two
// neighbours alike.
std::vector<int> PlanQuestionKeys(int count, const QuestionKeys& bank, const std::vector<int>& mistakes);
// The grammar's draw for such a run.
void DrawSentencesFrom(PerPosition<QString>& keys, int count, const QuestionKeys& bank,
                       const std::vector<int>& mistakes);
// The vocabulary's: each planned question takes a letter other than its
// neighbour's and four other records round it as its other choices, so that
// the five differ and no choice repeats the one before it, the last of the
// previous question included; `admits` as for DrawWordRows, the question
// first among the keys chosen.
void DrawWordRowsAround(PerPosition<WordRow>& rows, PerPosition<QString>& questionKeys, int count,
                        const QuestionKeys& bank, int noAnswerKey, const std::vector<int>& mistakes,
                        const ChoiceRule& admits = {});

} // namespace lq::practice
