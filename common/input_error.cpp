/*
 * Holds a single process-wide handler; setting another replaces it, and null restores the plain
 * throw.
 */
#include "common/input_error.hpp"

namespace {

InputErrorHandler inputErrorHandler = nullptr;

} // namespace

void setInputErrorHandler(InputErrorHandler handler) { inputErrorHandler = handler; }

void raiseInputError(const InputError& error)
{
    if (inputErrorHandler != nullptr)
        inputErrorHandler(error);
    throw error;
}
