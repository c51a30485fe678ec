#pragma once

#include <string>

namespace rmnra {

class CachedDataset;

// The user table USUARIOS.

// Points the login's dataset (DM::Usuarios) at the user stored under the encoded name; the
// caller opens it.
void selectUser(CachedDataset& usuarios, const std::string& encodedName);

} // namespace rmnra
