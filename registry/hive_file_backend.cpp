/*
 * Implements the registry backend over a HiveFile. Handles from a KeyHandleTable stand for key
 * addresses. Reads go through load and writes through change, so every operation sees the file as
 * it is now. resolve splits a sub-key path on backslashes into an address, and reachKey either
 * returns a root itself or hands the parent and target addresses on to open or create the key.
 * Operations that touch the file run inside guarded, which turns thrown failures into statuses,
 * and a handle whose key is gone from the file reports keyDeleted.
 */
#include "registry/hive_file_backend.h"

#include <algorithm>
#include <memory>
#include <new>

#include "registry/hive_file.h"
#include "registry/hive_file_error.h"
#include "registry/key_handle_table.h"
#include "registry/plain_text.h"
#include "registry/platform_status.h"
#include "registry/root_names.h"
#include "registry/value_copy.h"

namespace tonvale::registry {
namespace {

// A name the hive file can hold on its line: no line breaks or other control
// characters, valid UTF-8.
bool isStorableName(std::string_view name) {
  return isPlainText(name);
}

// The backend over one hive file. Each instance has its own handle table and
// is used from one thread; instances in other threads or processes share the
// file through its lock.
class HiveFileBackend final : public RegistryBackend {
 public:
  explicit HiveFileBackend(std::string path) : file_(std::move(path)) {}

  // The access mask is not checked: the hive file's own permissions decide
  // what a later write can do.
  Status openKey(KeyHandle parent, const std::string& subKey, std::uint32_t /*access*/,
                 KeyHandle& key) override {
    return guarded(status::cantRead, [&] {
      return reachKey(parent, subKey, key,
                      [&](const KeyAddress& parentAddress, KeyAddress address) {
                        const std::shared_ptr<const Hive> hive = file_.load();
                        // The parent is checked first, so a parent removed since its handle was
                        // issued reads as keyDeleted rather than as a missing sub-key.
                        if (hive->find(parentAddress) == nullptr) return status::keyDeleted;
                        if (hive->find(address) == nullptr) return status::fileNotFound;
                        // The handle records the address, not the hive's key, so it stays usable
                        // after the file is read again.
                        key = handles_.issue(std::move(address));
                        return success;
                      });
    });
  }

  Status queryValue(KeyHandle key, const std::string& valueName, std::uint32_t& type, char* data,
                    std::uint32_t& size) override {
    return guarded(status::cantRead, [&] {
      const std::optional<KeyAddress> address = handles_.addressOf(key);
      if (!address) return status::invalidHandle;
      const std::shared_ptr<const Hive> hive = file_.load();
      const HiveKey* hiveKey = hive->find(*address);
      if (hiveKey == nullptr) return status::keyDeleted;
      const auto value = hiveKey->values.find(valueName);
      if (value == hiveKey->values.end()) return status::fileNotFound;
      type = value->second.type;
      // type is already set when the copy runs, whatever status the copy returns.
      return copyValueOut(value->second.type, value->second.data, data, size);
    });
  }

  Status createKey(KeyHandle parent, const std::string& subKey, KeyHandle& key) override {
    return guarded(status::cantWrite, [&] {
      return reachKey(parent, subKey, key,
                      [&](const KeyAddress& parentAddress, KeyAddress address) {
                        const Status result = file_.change([&](Hive& hive) -> HiveEdit {
                          // The check runs inside the edit, under the exclusive lock, so a parent
                          // deleted by another process after resolve is still caught.
                          if (hive.find(parentAddress) == nullptr) return {status::keyDeleted};
                          bool created = false;
                          hive.create(address, created);
                          // Opening a key that already exists reports unchanged, so the file is
                          // not rewritten.
                          return {success, created};
                        });
                        // A handle is issued only when the change succeeded; otherwise key is left
                        // as it was.
                        if (result == success) key = handles_.issue(std::move(address));
                        return result;
                      });
    });
  }

  Status setValue(KeyHandle key, const std::string& valueName, std::uint32_t type, const char* data,
                  std::uint32_t size) override {
    return guarded(status::cantWrite, [&] {
      const std::optional<KeyAddress> address = handles_.addressOf(key);
      if (!address) return status::invalidHandle;
      // A null data pointer is allowed only with size 0, which stores empty data.
      if (!isStorableName(valueName) || (data == nullptr && size != 0))
        return status::invalidParameter;
      // With size 0 the empty string is built without reading from data, which may be null.
      HiveValue value{type, size == 0 ? std::string() : std::string(data, size)};
      return file_.change([&](Hive& hive) -> HiveEdit {
        HiveKey* hiveKey = hive.find(*address);
        if (hiveKey == nullptr) return {status::keyDeleted};
        const auto existing = hiveKey->values.find(valueName);
        // Writing the same type and bytes again reports unchanged, and change then leaves the file
        // untouched.
        if (existing != hiveKey->values.end() && existing->second.type == value.type &&
            existing->second.data == value.data)
          return {success, false};
        // Under NameLess, insert_or_assign keeps the name already stored: writing "Foo" over "foo"
        // replaces the data but the value stays named "foo".
        hiveKey->values.insert_or_assign(valueName, std::move(value));
        return {success, true};
      });
    });
  }

  Status deleteKey(KeyHandle parent, const std::string& subKey) override {
    return guarded(status::cantWrite, [&] {
      KeyAddress parentAddress;
      KeyAddress address;
      if (const Status s = resolve(parent, subKey, parentAddress, address); s != success) return s;
      if (address.names.empty()) return status::accessDenied;  // a root cannot go
      return file_.change([&](Hive& hive) -> HiveEdit {
        if (hive.find(parentAddress) == nullptr) return {status::keyDeleted};
        const HiveKey* target = hive.find(address);
        if (target == nullptr) return {status::fileNotFound};
        // Only a key without sub-keys can be deleted, and its values go with it.
        if (!target->subKeys.empty()) return {status::accessDenied};
        KeyAddress above = address;
        above.names.pop_back();
        // The target was just found, so every key above it exists and this find cannot return
        // null.
        hive.find(above)->subKeys.erase(address.names.back());
        return {success, true};
      });
    });
  }

  Status deleteValue(KeyHandle key, const std::string& valueName) override {
    return guarded(status::cantWrite, [&] {
      const std::optional<KeyAddress> address = handles_.addressOf(key);
      if (!address) return status::invalidHandle;
      return file_.change([&](Hive& hive) -> HiveEdit {
        HiveKey* hiveKey = hive.find(*address);
        if (hiveKey == nullptr) return {status::keyDeleted};
        // A count of zero means no value had that name (compared without regard to case), which is
        // reported as fileNotFound.
        if (hiveKey->values.erase(valueName) == 0) return {status::fileNotFound};
        return {success, true};
      });
    });
  }

  Status closeKey(KeyHandle key) override {
    // Root handles are not released from the table, so closing one always succeeds.
    if (isRootHandle(key)) return success;
    return handles_.release(key) ? success : status::invalidHandle;
  }

 private:
  // The file's failures become the status the caller sees; nothing escapes
  // the backend as an exception.
  template <typename Operation>
  static Status guarded(Status otherFailure, Operation&& operation) {
    try {
      return operation();
    } catch (const HiveFileError& error) {
      // HiveFileError carries its own status, for example accessDenied when errno was EACCES.
      return error.status();
    } catch (const std::bad_alloc&) {
      return status::notEnoughMemory;
    } catch (const std::exception&) {
      // Any other standard exception becomes the status the caller passed: cantRead for reads and
      // cantWrite for writes.
      return otherFailure;
    }
  }

  // Resolves the sub-key path below `parent` and hands the two addresses to
  // `reach`, which opens or creates the key. A root named with an empty path
  // is at hand already: it is its own key.
  template <typename Reach>
  Status reachKey(KeyHandle parent, std::string_view subKey, KeyHandle& key, Reach&& reach) {
    KeyAddress parentAddress;
    KeyAddress address;
    if (const Status s = resolve(parent, subKey, parentAddress, address); s != success) return s;
    // This holds only for a root parent. A non-root parent with an empty path goes on to reach,
    // which opens or creates the same key and issues a new handle for it.
    if (isRootHandle(parent) && address.names.empty()) {
      key = parent;
      return success;
    }
    return reach(parentAddress, std::move(address));
  }

  // The parent's address and the address of the key the sub-key path names
  // below it.
  Status resolve(KeyHandle parent, std::string_view subKey, KeyAddress& parentAddress,
                 KeyAddress& address) const {
    std::optional<KeyAddress> found = handles_.addressOf(parent);
    if (!found) return status::invalidHandle;
    parentAddress = *found;
    // The address starts with the parent's own names, and the names from the path are appended
    // after them.
    address = std::move(*found);
    while (!subKey.empty()) {
      // find returns npos when no backslash is left, so min makes the whole rest one name.
      const std::size_t end = std::min(subKey.find('\\'), subKey.size());
      const std::string_view name = subKey.substr(0, end);
      // An empty name comes from a leading backslash or from two backslashes in a row, and it is
      // refused.
      if (name.empty() || !isStorableName(name)) return status::invalidParameter;
      address.names.emplace_back(name);
      // The depth includes the parent's names, so the limit holds for the whole address and not
      // only for the new part.
      if (address.names.size() > maxKeyDepth) return status::invalidParameter;
      subKey.remove_prefix(end);
      if (!subKey.empty()) {
        subKey.remove_prefix(1);
        // A trailing backslash, as in "Software\", is refused rather than ignored.
        if (subKey.empty()) return status::invalidParameter;
      }
    }
    return success;
  }

  HiveFile file_;
  KeyHandleTable handles_;
};

}  // namespace

std::unique_ptr<RegistryBackend> openHiveFile(const std::string& path) {
  return std::make_unique<HiveFileBackend>(path);
}

}  // namespace tonvale::registry
