#pragma once
// Calls into the Android platform's Java classes: static methods of a class named by its fully
// qualified name, with string arguments. On the desktop there is no Java, so every class is missing.

#include <optional>
#include <string>
#include <vector>

namespace cr {

class JavaBridge {
public:
    virtual ~JavaBridge() = default;
    // The method's result; nothing when the class cannot be obtained.
    virtual std::optional<bool> CallStaticBoolean(const std::string& className, const std::string& method,
                                                  const std::vector<std::string>& args) = 0;
    // False when the class cannot be obtained (the method did not run).
    virtual bool CallStaticVoid(const std::string& className, const std::string& method,
                                const std::vector<std::string>& args) = 0;
    // Whether the class can be obtained at all, asked before offering what it does (a button for its form).
    virtual bool HasClass(const std::string& /*className*/) const { return true; }
};

class DesktopJavaBridge final : public JavaBridge {
public:
    std::optional<bool> CallStaticBoolean(const std::string&, const std::string&,
                                          const std::vector<std::string>&) override {
        return std::nullopt;
    }
    bool CallStaticVoid(const std::string&, const std::string&, const std::vector<std::string>&) override {
        return false;
    }
    bool HasClass(const std::string&) const override { return false; }
};

}  // namespace cr
