#pragma once

#include <cstring>

// A pure function's result, remembered for the last argument (compared bit for bit,
// so the result is always the one the function gives). The block's settings rarely
// change, and each of these conversions costs power functions.
template <typename Result>
class LastResult
{
public:
    template <typename Compute>
    const Result& of (float argument, Compute&& compute) noexcept
    {
        if (! valid || std::memcmp (&argument, &last, sizeof (float)) != 0)
        {
            result = compute (argument);
            last = argument;
            valid = true;
        }
        return result;
    }

private:
    Result result {};
    float last = 0.0f;
    bool valid = false;
};
