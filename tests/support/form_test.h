// The fixture of the tests of the form runtime and the screen layer: a fresh
// virtual platform with a form runtime set up on it and no field yet.
#pragma once

#include <gtest/gtest.h>

#include "platform/virtual_control.h"
#include "screen/runtime/forms.h"

class FreshForms : public testing::Test {
 protected:
  void SetUp() override { fresh(); }
  /// Starts again from a fresh platform and runtime, as a case of a table
  /// of cases does.
  void fresh() {
    platform::virt::reset();
    initForms(rt);
  }
  FormRuntime rt;
};
