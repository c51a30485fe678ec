#include "Users.h"

#include "data/CachedDataset.h"
#include "data/ColumnLists.h"

namespace rmnra {

void selectUser(CachedDataset& usuarios, const std::string& encodedName) {
    // The parameter is as wide as the encoded name may be: compared with the narrower column
    // as it stands, a long name would be refused by the server instead of simply not found.
    usuarios.setQuery(CachedDataset::composeSelect(UsuariosColumns, "USUARIOS",
                                                   " where USUARIO = cast(? as varchar(60))"),
                      {fb::Value(encodedName)});
}

} // namespace rmnra
