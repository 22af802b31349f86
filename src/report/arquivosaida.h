// A report file as it is written: beside the target, every write checked, and put in the target's place
// only once it is complete.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/core/atomicwrite.h"
#include "report/exceptions.h"

class QIODevice;

namespace quelvar::report {

// The new file of a report; raises EReportOutputError when it cannot be made.
std::unique_ptr<TReplacementFile> CriarArquivoSaida(const std::string& fileName);

// A device over the new file for a Qt writer (the PDF writer): what the writer writes goes there, and a
// write that fails tells the writer so and is reported by ConcluirArquivoSaida. Qt never opens the file by
// its name.
std::unique_ptr<QIODevice> DispositivoSaida(TReplacementFile& out);

// The last step: what was written takes the target's place. A failed write, an empty result or a
// replacement that cannot be made raise EReportOutputError with the reason; the file that was there is
// left as it was, and the new one is removed with `out`.
void ConcluirArquivoSaida(TReplacementFile& out, const std::string& fileName);

// A file of the bytes (a page picture), written the same way.
void GravarArquivoSaida(const std::string& fileName, std::string_view bytes);

}  // namespace quelvar::report
