#pragma once
#include <cstddef>
#include <cstdint>

// Runs the dBase reader over one input and checks what it delivers; aborts
// on a broken promise. Shared by the fuzzer and the corpus replay test.
int FuzzDbfInput(const std::uint8_t* data, std::size_t size);
