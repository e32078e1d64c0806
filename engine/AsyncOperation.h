#pragma once

namespace engine {

/// Work that finishes in a later frame (a background scene load); a routine can wait on it.
class AsyncOperation {
  public:
    virtual ~AsyncOperation() = default;
    virtual bool IsDone() const = 0;
    /// 0 to 1.
    virtual float Progress() const = 0;
};

}  // namespace engine
