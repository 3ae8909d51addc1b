#pragma once
// The run-time object check carried by every object of the library: a magic word that reads
// 1969 while the object is constructed and 120 once its destructor has run, and the name of the
// operation in progress. Each public operation tests the word first, so a use of a destroyed
// (or never constructed) object ends the process with a run-time error report, exit code 4.
#include <cstdint>

// The return address of the function this is written in: the code that called the operation.
// Operations hand it to the check; it is turned into a printable location only on failure.
#define LM_CALLER() __builtin_return_address(0)

// A code location as messages print it ("RunTime error at " + 8 hexadecimal digits + "h").
using LmWhere = std::uint32_t;
LmWhere LmCodeWhere(const void* address);

// Ends the process with: Uninitialized object reference by "name" (exit code 4).
[[noreturn]] void LmBadObject(const char* name, LmWhere where);

class lCheck {
public:
    static constexpr std::uint32_t AliveMagic = 1969;
    static constexpr std::uint32_t DeadMagic = 120;

    explicit lCheck(const char* constructorName) noexcept : Name(constructorName) {
        Magic = AliveMagic;
    }
    // An object's check is never copied: a copy is a new object with a check of its own.
    lCheck(const lCheck&) = delete;
    lCheck& operator=(const lCheck&) = delete;

    // Tests the word and records name as the operation in progress.
    void Enter(const char* name, const void* caller) const {
        Test(name, caller);
        Name = name;
    }

    // Tests the word and leaves the recorded operation as it was.
    void Test(const char* name, const void* caller) const {
        // The word is volatile: the read happens even where the compiler could prove the object
        // dead, which is exactly the case this check exists for.
        if (Magic != AliveMagic) {
            LmBadObject(name, LmCodeWhere(caller));
        }
    }

    // For the destructor: tests the word, then marks the object dead (a volatile store, so it is
    // not dropped as a store into an object whose lifetime ends).
    void Kill(const char* name, const void* caller) {
        Enter(name, caller);
        Magic = DeadMagic;
    }

    const char* Operation() const { return Name; }
    bool Alive() const { return Magic == AliveMagic; }

private:
    mutable const char* Name;
    volatile std::uint32_t Magic;
};
