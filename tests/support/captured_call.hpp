#pragma once
// Calls library code in the test's own process and keeps what a user of the
// program would see: the lines it printed on standard output, followed by the
// message of an InputError it threw, which the program prints before ending with
// status 1.

#include "common/input_error.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

struct CapturedCall {
    std::string output;   // standard output, then the error's message
    bool failed = false;  // an InputError was thrown
};

inline CapturedCall captureCall(const std::function<void()>& body)
{
    CapturedCall call;
    testing::internal::CaptureStdout();
    try {
        body();
    } catch (const InputError& error) {
        call.failed = true;
        call.output = error.what();
    }
    call.output.insert(0, testing::internal::GetCapturedStdout());
    return call;
}
