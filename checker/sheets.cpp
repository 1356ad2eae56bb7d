#include "checker/sheets.h"

bool writeSheets(const std::string& dir, const CheckResult& result,
                 std::string& error) {
  (void)result;
  error = dir + ": the sheets are not written yet";
  return false;
}
