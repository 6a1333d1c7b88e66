#pragma once
// The standard error kinds of the platform. Each carries its message; the
// engine logs them with their type name when it catches one at the boundary
// of an engine moment.

#include <stdexcept>
#include <string>

namespace platform {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    // Name written to the log beside the message.
    virtual const char* TypeName() const noexcept { return "Exception"; }
};

#define PLATFORM_EXCEPTION(Name, Base)                                             \
    class Name : public Base {                                                    \
    public:                                                                       \
        explicit Name(const std::string& message) : Base(message) {}              \
        const char* TypeName() const noexcept override { return #Name; }          \
    };

PLATFORM_EXCEPTION(ArgumentException, Exception)
PLATFORM_EXCEPTION(ArgumentNullException, ArgumentException)
PLATFORM_EXCEPTION(ArgumentOutOfRangeException, ArgumentException)
PLATFORM_EXCEPTION(NullReferenceException, Exception)
PLATFORM_EXCEPTION(IndexOutOfRangeException, Exception)
PLATFORM_EXCEPTION(FormatException, Exception)
PLATFORM_EXCEPTION(NotImplementedException, Exception)
PLATFORM_EXCEPTION(InvalidOperationException, Exception)

// A scene, template, asset or settings file that cannot be used. The message
// names the file, the JSON path inside it and the problem.
class DataFileError : public FormatException {
public:
    DataFileError(std::string file, std::string jsonPath, std::string problem)
        : FormatException(file + ": " + (jsonPath.empty() ? "/" : jsonPath) + ": " + problem),
          file_(std::move(file)), jsonPath_(std::move(jsonPath)), problem_(std::move(problem)) {}
    const char* TypeName() const noexcept override { return "DataFileError"; }
    const std::string& File() const { return file_; }
    const std::string& JsonPath() const { return jsonPath_; }
    const std::string& Problem() const { return problem_; }

private:
    std::string file_, jsonPath_, problem_;
};

// Type name of any exception for the log: ours report their own, others are
// reported by their standard family.
const char* ExceptionTypeName(const std::exception& e) noexcept;

}  // namespace platform
