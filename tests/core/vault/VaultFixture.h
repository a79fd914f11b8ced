#pragma once

#include "core/vault/ItemKind.h"
#include "tests/support/FailingFileSystem.h"
#include "tests/support/Fixtures.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/VaultMatchers.h"

namespace wrenly {

/// A new vault, with ways to reach its files behind its back.
class VaultFixture : public testing::Test {
protected:
    Path fileOf(const ItemKind& kind, const Uuid& id) const { return at / kind.subfolder / kind.fileName(id); }

    /// Stores a record that opens, whatever it holds.
    void plant(const ItemKind& kind, const Uuid& id, std::string_view plain) const {
        putFile(fileOf(kind, id), asText(sealRecord(asBytes(plain), vault->exportKey(), kind.associatedData(id))));
    }

    void editHeader(std::string_view from, std::string_view to) const {
        std::string text = contentsOf(at / "vault.json");
        putFile(at / "vault.json", text.replace(text.find(from), from.size(), to));
    }

    void openSample(const std::string& name) {
        at = copyFixture("vaults/" + name, folder / name);
        vault = Vault::unlock(at, samplePassword);
    }

    TemporaryFolder folder;
    Path at = folder / "new/Diary";
    std::shared_ptr<Vault> vault = createTestVault(at);
};

/// A copy of `record` with `change` made to it.
template <typename Record, typename Change>
Record changedCopy(Record record, Change change) {
    change(record);
    return record;
}

/// Each case is `base` with one field changed, and whether it still equals `base`; its hash must agree.
template <typename Record>
void expectHashesAgreeWithEquality(const Record& base, const std::vector<std::pair<Record, bool>>& cases) {
    const std::hash<Record> hash;
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const auto& [changed, stillEqual] = cases[index];
        EXPECT_EQ(changed == base, stillEqual) << "case " << index;
        EXPECT_EQ(hash(changed) == hash(base), stillEqual) << "case " << index;
    }
}

} // namespace wrenly
