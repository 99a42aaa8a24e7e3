// SPDX-License-Identifier: Zlib
// Loading 64², 512² and 2048² TGA files of 24 and 32 bits (stored bottom row first, the usual
// order): TgaLdr_t against stb_image's stbi_load with the same channel count, and against the
// limit, reading the same bytes into a new buffer. From a file (in the page cache) and from
// memory. Each file is first decoded by both loaders and compared.
#include <benchmark/benchmark.h>
#include <stb/stb_image.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/common/ztbench.h"
#include "ras/zttgaldr.h"

namespace {

using Bytes_t = std::vector<std::uint8_t>;

// Builds a whole uncompressed true-colour TGA in memory: an 18-byte header with no ID field or
// colour map, then random pixel bytes. The generator is seeded with n * nBits, so every run gets
// the same image for a given case and each of the six cases has a seed of its own.
Bytes_t MakeTga(int n, int nBits) {
  Bytes_t B(18, 0);
  B[2] = 2;
  B[12] = static_cast<std::uint8_t>(n);
  // Sizes are stored low byte first: 512 is 0x0200, so byte 12 holds 0 and byte 13 holds 2. Height
  // repeats the same two bytes because the images are square.
  B[13] = static_cast<std::uint8_t>(n >> 8);
  B[14] = B[12];
  B[15] = B[13];
  B[16] = static_cast<std::uint8_t>(nBits);
  B[17] = nBits == 32 ? 8 : 0;  // alpha bits; bottom row first
  std::mt19937 Rng(static_cast<unsigned>(n * nBits));
  // Counts bytes, not pixels: 64 at 24 bits gives 64 * 64 * 3 = 12288.
  const std::size_t nPx = static_cast<std::size_t>(n) * n * (nBits / 8);
  for (std::size_t i = 0; i < nPx; ++i) B.push_back(static_cast<std::uint8_t>(Rng()));
  return B;
}

// One test image, held twice: Bytes is the complete file image, header included, and strPath names
// a file with the same content.
struct Sample_t {
  int n, nBits;
  std::string strPath;
  Bytes_t Bytes;
};

std::vector<Sample_t> MakeSamples() {
  const std::filesystem::path Dir = std::filesystem::temp_directory_path() / "zt_ztimage_bench";
  std::filesystem::create_directories(Dir);
  std::vector<Sample_t> Samples;
  for (int n : {64, 512, 2048})
    for (int nBits : {24, 32}) {
      Sample_t S{n, nBits, (Dir / (std::to_string(n) + "_" + std::to_string(nBits) + ".tga")).string(),
                 MakeTga(n, nBits)};
      std::FILE* pOut = std::fopen(S.strPath.c_str(), "wb");
      // The buffer is written as a single item, so any short write returns 0 and ends the program
      // before a truncated file can be measured.
      if (!pOut || std::fwrite(S.Bytes.data(), S.Bytes.size(), 1, pOut) != 1) std::abort();
      std::fclose(pOut);
      Samples.push_back(std::move(S));
    }
  return Samples;
}

// Asking stb_image for the file's own channel count makes both outputs tightly comparable byte for
// byte, row order and channel order included. The size tests come before memcmp, so its length is
// w * h * nChannels only once w and h are known to equal n.
void CheckSame(const Sample_t& S) {
  zt::ras::TgaLdr_t Tga(S.strPath.c_str());
  int w = 0, h = 0, c = 0;
  const int nChannels = S.nBits / 8;
  stbi_uc* pStb = stbi_load(S.strPath.c_str(), &w, &h, &c, nChannels);
  const std::uint8_t* pOurs = nChannels == 3 ? Tga.GetData888() : Tga.GetData8888();
  if (!pStb || !pOurs || w != S.n || h != S.n ||
      std::memcmp(pStb, pOurs, static_cast<std::size_t>(w) * h * nChannels) != 0) {
    std::fprintf(stderr, "%s: TgaLdr_t and stb_image disagree\n", S.strPath.c_str());
    std::abort();
  }
  stbi_image_free(pStb);
}

// Counts decoded pixel bytes without the header, the same for all six contenders, so their
// throughput figures compare directly.
void Bytes(benchmark::State& State, const Sample_t& S) {
  State.SetBytesProcessed(static_cast<std::int64_t>(State.iterations()) * S.n * S.n * (S.nBits / 8));
}

void ZtFile(benchmark::State& State, const Sample_t* pS) {
  for (auto _ : State) {
    // The loader is built and destroyed inside the loop, so its cleanup is timed too, as
    // stbi_image_free is for stb_image.
    zt::ras::TgaLdr_t Tga(pS->strPath.c_str());
    benchmark::DoNotOptimize(Tga.IsValid());
  }
  Bytes(State, *pS);
}

void StbFile(benchmark::State& State, const Sample_t* pS) {
  for (auto _ : State) {
    int w, h, c;
    stbi_uc* p = stbi_load(pS->strPath.c_str(), &w, &h, &c, pS->nBits / 8);
    benchmark::DoNotOptimize(p);
    stbi_image_free(p);
  }
  Bytes(State, *pS);
}

// The limit: open, one read of the pixel bytes into a new buffer, close.
void ReadFile(benchmark::State& State, const Sample_t* pS) {
  const std::size_t nBytes = pS->Bytes.size() - 18;
  for (auto _ : State) {
    std::FILE* pIn = std::fopen(pS->strPath.c_str(), "rb");
    // Plain new[] leaves the bytes uninitialized; std::make_unique would zero them first and add a
    // second pass over the buffer to the limit.
    std::unique_ptr<std::uint8_t[]> p(new std::uint8_t[nBytes]);
    std::fseek(pIn, 18, SEEK_SET);
    benchmark::DoNotOptimize(std::fread(p.get(), nBytes, 1, pIn));
    std::fclose(pIn);
    benchmark::DoNotOptimize(p.get());
  }
  Bytes(State, *pS);
}

void ZtMemory(benchmark::State& State, const Sample_t* pS) {
  for (auto _ : State) {
    zt::ras::TgaLdr_t Tga(pS->Bytes.data(), pS->Bytes.size());
    benchmark::DoNotOptimize(Tga.IsValid());
  }
  Bytes(State, *pS);
}

void StbMemory(benchmark::State& State, const Sample_t* pS) {
  for (auto _ : State) {
    int w, h, c;
    // stb_image takes the length as an int; the largest sample, 2048 * 2048 * 4 + 18 = 16777234
    // bytes, fits.
    stbi_uc* p = stbi_load_from_memory(pS->Bytes.data(), static_cast<int>(pS->Bytes.size()), &w, &h,
                                       &c, pS->nBits / 8);
    benchmark::DoNotOptimize(p);
    stbi_image_free(p);
  }
  Bytes(State, *pS);
}

// The limit from memory: a new buffer and memcpy.
void CopyMemory(benchmark::State& State, const Sample_t* pS) {
  const std::size_t nBytes = pS->Bytes.size() - 18;
  for (auto _ : State) {
    std::unique_ptr<std::uint8_t[]> p(new std::uint8_t[nBytes]);
    std::memcpy(p.get(), pS->Bytes.data() + 18, nBytes);
    benchmark::DoNotOptimize(p.get());
  }
  Bytes(State, *pS);
}

// The initializer runs during static initialization, so the cases are registered before main
// starts the benchmarks.
const bool g_bRegistered = [] {
  // Registered runs keep pointers to these elements, so the vector must outlive the lambda and
  // never be resized; static const gives both.
  static const std::vector<Sample_t> s_Samples = MakeSamples();
  for (const Sample_t& S : s_Samples) {
    CheckSame(S);
    const std::string strCase = std::to_string(S.n) + "x" + std::to_string(S.n) + "/" + std::to_string(S.nBits);
    const struct {
      const char* pszName;
      void (*pFn)(benchmark::State&, const Sample_t*);
    } aRuns[] = {{"zt_file", ZtFile},     {"stb_file", StbFile},     {"read_file", ReadFile},
                 {"zt_memory", ZtMemory}, {"stb_memory", StbMemory}, {"memcpy", CopyMemory}};
    for (const auto& R : aRuns)
      benchmark::RegisterBenchmark(("tga/" + strCase + "/" + R.pszName).c_str(), R.pFn, &S)
          ->Unit(benchmark::kMicrosecond);
    // AddRatio finds runs by name, so this prefix must match the one used at registration, such as
    // tga/512x512/24/.
    const std::string strAt = "tga/" + strCase + "/";
    zt::bench::AddRatio("tga " + strCase + " file: stb / zt", strAt + "stb_file", strAt + "zt_file");
    zt::bench::AddRatio("tga " + strCase + " file: read / zt", strAt + "read_file", strAt + "zt_file");
    zt::bench::AddRatio("tga " + strCase + " memory: stb / zt", strAt + "stb_memory", strAt + "zt_memory");
    // The only ratio here with a goal: 0.5 means loading from memory may take at most twice as
    // long as the bare copy.
    zt::bench::AddRatio("tga " + strCase + " memory: memcpy / zt", strAt + "memcpy", strAt + "zt_memory",
                        zt::bench::AtLeast(0.5));
  }
  return true;
}();

}  // namespace
