// The texts of file operations that failed, in the user's language: what could not be done, to which file,
// and why ("Não foi possível gravar o arquivo "/dados/lote.xml": permissão negada.").
#pragma once

#include <string>

namespace quelvar {

// Why an operation on a file failed, from the system's error number: "permissão negada", "não há espaço
// livre no disco". A number without a text of its own is given as it is.
std::string CausaErroArquivo(int AErro);

// A file that could not be written. When its folder is missing, the cause names the folder and why it could
// not be made (the folder above it does not let files in, or is not a folder). A file written through a
// link is named as the user named it (APath), and the folder is that of the file the link names (AFile).
std::string TextoFalhaGravacao(const std::string& APath, int AErro, const std::string& AFile = {});
// The same with a cause of its own ("o nome é de um dispositivo").
std::string TextoFalhaGravacao(const std::string& APath, const std::string& ACausa);

// A file that could not be read.
std::string TextoFalhaLeitura(const std::string& APath, int AErro);

}  // namespace quelvar
