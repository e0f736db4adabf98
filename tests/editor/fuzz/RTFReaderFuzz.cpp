// libFuzzer target: any bytes given to the RTF reader end in a buffer or a
// refusal, without a crash, a leak or a hang.
#include "editor/RTFReader.h"

#include <wx/init.h>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static wxInitializer toolkit;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    wxRichTextBuffer buffer;
    RTFReader reader;
    if (reader.read(bytes, buffer))
        buffer.GetText();
    return 0;
}
