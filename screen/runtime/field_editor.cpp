#include "screen/runtime/field_editor.h"

int runNavigation(FormRuntime& rt, int n) {
  int cur = rt.startField;
  while (cur <= n && !rt.fields[cur].active) ++cur;
  return cur;
}
