#pragma once

#include "SngpcFile.h"

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace rmnra {

// The largest SNGPC file read. A month of a busy compounding pharmacy is about 20,000
// sales; a sale with its buyer, patient and two substances takes about 1.5 KB, so a whole
// month in one file is some 30 MB. 64 MiB leaves twice that and still refuses, before a
// byte is parsed, a file that cannot be one month's movement.
inline constexpr std::size_t kMaxSngpcFileBytes = 64u * 1024u * 1024u;

// A file the reader will not take. The message (Windows-1252) names the file and why.
class SngpcFileRefused : public std::runtime_error {
public:
    enum class Reason {
        CannotOpen,    // missing or unreadable on disk
        TooLarge,      // more than kMaxSngpcFileBytes
        NotXml,        // not well-formed XML (or an encoding libxml2 does not know)
        NotSngpc,      // another root element or namespace than mensagemSNGPC
        OtherPharmacy, // cnpjEmissor absent or not the pharmacy's
        DtdOrEntity,   // a DOCTYPE, an entity declaration or an entity reference
    };

    SngpcFileRefused(Reason reason, const std::string& message)
        : std::runtime_error(message), reason_(reason) {}
    Reason reason() const { return reason_; }

private:
    Reason reason_;
};

// Reads one SNGPC movement file (mensagemSNGPC, namespace urn:sngpc-schema) of the pharmacy
// whose CNPJ is pharmacyCnpj (digits; punctuation is ignored on both sides). Streaming, with
// libxml2's network access and entity loading switched off; text comes back in
// Windows-1252. A field that does not read is kept as text (SngpcField::unreadable); a file
// that cannot be taken throws SngpcFileRefused. `name` names the file in messages and in
// SngpcFile::name (the path's file name when empty).
SngpcFile readSngpcFile(const std::filesystem::path& path, const std::string& pharmacyCnpj,
                        const std::string& name = {});

// The same over a file's bytes already in memory.
SngpcFile readSngpcBytes(const std::string& bytes, const std::string& name,
                         const std::string& pharmacyCnpj);

} // namespace rmnra
