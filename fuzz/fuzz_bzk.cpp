// BZK over arbitrary bytes as its binary log: it must convert every whole
// record behind the 398-byte header into its line, in order, and drop the
// bytes of a partial record at the end. Text fields may hold any bytes, CR
// and LF included; they are copied as they are.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "converter/bzk.h"
#include "converter/ct_record.h"
#include "converter/res_line.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // BZK's progress lines would drown the fuzzer's report.
  if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
  setenv("BZK_NO_WAIT", "1", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::enterWorkDir();
  fuzz::writeInput("FZ.bin",
                   std::string_view(reinterpret_cast<const char*>(data), size));
  if (convertLog("FZ") != 0) std::abort();

  // The output is the line of every whole record, in order; the bytes of a
  // partial record at the end are dropped.
  std::string want;
  for (size_t at = kCtHeaderSize; at + kCtRecordSize <= size;
       at += kCtRecordSize) {
    int64_t number =
        static_cast<int64_t>((at - kCtHeaderSize) / kCtRecordSize) + 1;
    want += resLine(decodeRecord(data + at), number);
  }
  std::ifstream res("FZ.res", std::ios::binary);
  std::string out((std::istreambuf_iterator<char>(res)),
                  std::istreambuf_iterator<char>());
  if (out != want) std::abort();
  return 0;
}
