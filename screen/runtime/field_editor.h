// The keyboard side of the form runtime: a single-line editor for the active
// fields of a form, navigation between them by row and column, the
// validation protocol and the date check of type 'M' fields.
//
// Validation protocol: a field's validate procedure is called when the field
// is entered (callbackEntry true) and when it is left (false); callbackText
// carries the trimmed text both ways, callbackOk answers (at entry: typed
// characters are accepted; at exit: the field may be left), and the entry
// call may force a result letter through forcedResult. currentField holds the
// field's index during the calls.
#pragma once

#include <cstdint>
#include <string>

#include "screen/runtime/forms.h"

/// One key press as a code and the flag special (extended keys and control
/// characters below 32 share one code space).
struct FormKey {
  uint8_t code;  ///< the character, or the scan code of an extended key
  bool special;  ///< an extended key or a control character
};
/// Waits for one key.
FormKey readFormKey();

/// Edits field i of a form of n fields; gives the result letter (E, T, B,
/// U, D, H, N, F, S) and stores the edited text in the slot.
char editField(FormRuntime& rt, int i, int n);

/// The navigation phase of runForm: from startField over the active fields
/// until a key ends the form. Gives the index in work at its end (above n
/// when Enter left the last active field or no field is active).
int runNavigation(FormRuntime& rt, int n);

/// True for a valid date (DD.MM.YYYY as far as normaliseDate makes it, the
/// days of rt.monthLengths, the Gregorian leap rule) or an empty text; a
/// valid non-empty date is written back normalised.
bool isValidDate(const FormRuntime& rt, std::string& t);
