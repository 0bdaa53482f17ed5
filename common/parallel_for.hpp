#pragma once
// Splits 0..count-1 into one contiguous share per hardware thread and runs
// body(begin, end) on each share, the first on the calling thread.

#include <algorithm>
#include <cstddef>
#include <thread>
#include <vector>

template <class Body>
void parallelFor(std::size_t count, Body body)
{
    const std::size_t threads =
        std::max<std::size_t>(1, std::min<std::size_t>(std::thread::hardware_concurrency(), count));
    if (threads <= 1) {
        body(std::size_t{0}, count);
        return;
    }
    std::vector<std::jthread> workers;
    workers.reserve(threads - 1);
    for (std::size_t t = 1; t < threads; ++t)
        workers.emplace_back([&body, t, threads, count] { body(count * t / threads, count * (t + 1) / threads); });
    body(std::size_t{0}, count / threads);
}
