/*
 * Hands each input from libFuzzer to the shared dBase checks.
 */
#include "FuzzDbf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return FuzzDbfInput(data, size);
}
