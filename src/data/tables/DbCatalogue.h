#pragma once

#include "MonthData.h"
#include "data/fb/Statement.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace rmnra {

namespace fb {
class Transaction;
}

// The component and DCB catalogues read from the database, each code looked up once per
// run: a preparation asks for the same few substances over and over. Each look-up statement
// is prepared once, on first use: a month can name thousands of different codes.
class DbCatalogue : public Catalogue {
public:
    explicit DbCatalogue(fb::Transaction& transaction);

    std::optional<CatalogueEntry> component(const std::string& code) override;
    std::optional<DcbEntry> dcb(const std::string& code) override;

    // Whether a component's entry makes it a book row, so its DCB codes are wanted too.
    using Qualifies =
        std::function<bool(const std::string& code, const std::optional<CatalogueEntry>& entry)>;

    // Looks up ahead, in batches of codes per query, the component codes a scan can ask for,
    // then the DCB codes (DCB and REGMSMEDICAM) of the entries that qualify, so the walk finds
    // them known: a query per code costs a round trip each to a server.
    void prefetch(const std::set<std::string>& codes, const Qualifies& qualifies);

    int queriesRun() const { return queries_; }

private:
    fb::Statement& statement(std::optional<fb::Statement>& slot, const char* sql);
    void lookUpComponents(std::vector<std::string> codes);
    void lookUpDcbs(std::vector<std::string> codes);

    fb::Transaction& tx_;
    std::optional<fb::Statement> componentQuery_;
    std::optional<fb::Statement> dcbQuery_;
    std::map<std::string, std::optional<CatalogueEntry>> components_;
    std::map<std::string, std::optional<DcbEntry>> dcbs_;
    int queries_ = 0;
};

} // namespace rmnra
