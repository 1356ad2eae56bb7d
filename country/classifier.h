// Whether a worked station is European: the logged call is reduced to the part
// that carries the country prefix, which is looked up in the two prefix lists
// of the country file. A look-alike prefix of any length outranks a European
// one.
#pragma once

#include <string_view>

#include "common/run_context.h"

/// True when call (a text of at most 14 characters; more are not looked at)
/// counts as European. Keeps no state and allocates nothing.
bool classifyCall(const PrefixList& europe, const PrefixList& lookAlike,
                  std::string_view call);

/// classifyCall on the run's two prefix lists.
inline bool classifyCall(const RunContext& run, std::string_view call) {
  return classifyCall(run.europePrefixes, run.lookAlikePrefixes, call);
}
