#pragma once
// The sizes of the shipped banks, as the tests build and check them; the
// program draws from whatever keys a bank has. Plain C++.

namespace lq {

// The sentence bank: questions are drawn from keys 0 to
// kGrammarQuestionCount - 1; the corrections they link to lie above.
inline constexpr int kGrammarQuestionCount = 640;

// The word lists: keys 0 to N - 1 are questions, key N is the no-answer
// record shown for a question left uncertain or unanswered.
inline constexpr int kAntonymCount = 281;
inline constexpr int kSynonymCount = 346;

} // namespace lq
