// Whether a worked station is European: the logged call is reduced to the part
// that carries the country prefix, which is looked up in the two prefix lists
// of the country file. A look-alike prefix of any length outranks a European
// one.
#pragma once

#include <string_view>

#include "context/run_context.h"

/// True when call (a text of at most 14 characters; more are not looked at)
/// counts as European. Keeps no state and allocates nothing.
bool classifyCall(const PrefixList& europe, const PrefixList& lookAlike,
                  std::string_view call);

/// True when an entry of list equals one of the first 1 to 6 characters of c
/// (c.take(1, k) for k from 1 to 6, so all of c when c is shorter).
bool prefixHit(const PrefixList& list, std::string_view c);

/// classifyCall on the run's two prefix lists.
inline bool classifyCall(const RunContext& run, std::string_view call) {
  return classifyCall(run.europePrefixes, run.lookAlikePrefixes, call);
}
