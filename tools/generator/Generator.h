#pragma once
// Generators of map sets and scenarios for the sample, the tests, the benchmarks and the fuzzers.
