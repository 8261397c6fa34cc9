#pragma once
// Small helpers the text commands share for talking to the editing control.

#include "app/CodeEdit.h"

#include <string_view>

namespace textcmd {

// A position or count as the control's messages take their first argument.
inline unsigned long SciArg(long value)
{
    return static_cast<unsigned long>(value);
}

// The bytes of [start, end) in the control's own buffer; valid until the text
// changes. Moves the control's gap, so the bytes are contiguous.
inline std::string_view RangeText(const TCodeEdit *edit, long start, long end)
{
    const char *data = reinterpret_cast<const char *>(
        edit->SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, SciArg(start), end - start));
    return data && end > start ? std::string_view(data, std::size_t(end - start)) : std::string_view();
}

} // namespace textcmd
