// The last step of writing a report file: what was written beside the target takes its place.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#include "app/core/atomicwrite.h"
#include "report/exceptions.h"

namespace quelvar::report {

// An empty result counts as a failure, as does a replacement that cannot be made; either way the file
// that was there is left as it was.
inline void ConcluirArquivoSaida(TReplacementFile& out, const std::string& fileName) {
  std::error_code ec;
  if (std::filesystem::file_size(out.Path(), ec) == 0 || ec)
    throw EReportOutputError("Não foi possível gravar o arquivo \"" + fileName + "\"");
  try {
    out.Commit();
  } catch (const vexo::Exception& e) {
    // Its text names the file and the cause.
    throw EReportOutputError(e.Message());
  }
}

}  // namespace quelvar::report
