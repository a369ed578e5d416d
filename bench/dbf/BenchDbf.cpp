// Opening a question table against merely reading its bytes, and key lookups,
// on synthetic word lists of up to 1,000,000 records.
#include "services/dbf/Dbf.h"
#include "services/Table.h"
#include "bank/Writer.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

namespace fs = std::filesystem;

// A vocabulary-list layout: WORD C(30), ANSWER C(30), REC_NUM N(7); the keys
// are a permutation of 0..n-1 so that file order is not key order.
constexpr long kStride = 7919;

fs::path Folder() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("lexiquant-bench-" + std::to_string(std::random_device{}()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

std::string Table(long n) {
  static std::map<long, std::string> made;
  auto it = made.find(n);
  if (it != made.end())
    return it->second;
  std::vector<std::vector<std::string>> records;
  records.reserve(static_cast<std::size_t>(n));
  for (long k = 0; k < n; ++k) {
    const long key = (k * kStride) % n;
    records.push_back({"word" + std::to_string(key), "answer" + std::to_string(key), std::to_string(key)});
  }
  const std::string bytes = lq::bank::WriteDbf({{"WORD", 'C', 30}, {"ANSWER", 'C', 30}, {"REC_NUM", 'N', 7}},
                                               records, 0x03, {2024, 1, 1});
  const std::string path = (Folder() / ("words" + std::to_string(n) + ".dbf")).string();
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return made[n] = path;
}

// The fastest plain read: one buffer of the file's size, one fread.
std::size_t ReadBytes(const std::string& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path.c_str(), "rb"), std::fclose);
  std::string bytes(static_cast<std::size_t>(fs::file_size(path)), '\0');
  return std::fread(bytes.data(), 1, bytes.size(), in.get());
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (long n : {62500, 125000, 250000, 500000, 1000000, 2000000})
    b->Arg(n);
  b->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
}

// The limit to approach: reading the file's bytes into memory, nothing more.
void BM_ReadBytes(benchmark::State& state) {
  const std::string path = Table(state.range(0));
  std::size_t size = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(size = ReadBytes(path));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadBytes)->Apply(Sizes);

// Reading and validating every header value and every record.
void BM_ReadAndValidate(benchmark::State& state) {
  const std::string path = Table(state.range(0));
  for (auto _ : state)
    benchmark::DoNotOptimize(lq::dbf::File::Read(path).size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(path)));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadAndValidate)->Apply(Sizes);

// What Table::Open does: find the file, read, validate, index REC_NUM.
void BM_TableOpen(benchmark::State& state) {
  const std::string path = Table(state.range(0));
  for (auto _ : state) {
    lq::Table t;
    t.SetDatabaseName(QString::fromStdString(Folder().string()));
    t.SetTableName(QString::fromStdString(fs::path(path).filename().string()));
    t.SetIndexFieldNames("REC_NUM");
    t.Open();
    benchmark::DoNotOptimize(t.Active());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(path)));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TableOpen)->Apply(Sizes);

// One key search and one field read, as a screen does per question.
void BM_FindKey(benchmark::State& state) {
  const long n = state.range(0);
  lq::Table t;
  t.SetDatabaseName(QString::fromStdString(Folder().string()));
  t.SetTableName(QString::fromStdString(fs::path(Table(n)).filename().string()));
  t.SetIndexFieldNames("REC_NUM");
  t.Open();
  long key = 0;
  for (auto _ : state) {
    key = (key + 104729) % n;
    const bool found = t.FindKey(QString::number(key));
    benchmark::DoNotOptimize(found);
    benchmark::DoNotOptimize(t.FieldAsString(1));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_FindKey)->Arg(1000000)->Arg(347);

void BM_FindKeyMiss(benchmark::State& state) {
  lq::Table t;
  t.SetDatabaseName(QString::fromStdString(Folder().string()));
  t.SetTableName(QString::fromStdString(fs::path(Table(state.range(0))).filename().string()));
  t.SetIndexFieldNames("REC_NUM");
  t.Open();
  for (auto _ : state)
    benchmark::DoNotOptimize(t.FindKey("00"));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_FindKeyMiss)->Arg(1000000);

} // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
  // Keep large buffers in the heap between iterations: otherwise whether a
  // run pays for fresh pages depends on glibc's adaptive mmap threshold, and
  // the figures jump by a factor of ten from one run to the next.
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  fs::remove_all(Folder(), ignored);
  return 0;
}
