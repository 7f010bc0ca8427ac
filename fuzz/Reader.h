// Reads a fuzz input's integers through FuzzedDataProvider, for Transfer: the
// fuzzer decodes with it, the seed generator reads each seed back with it.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include "Input.h"

namespace fuzz {

class TReader {
public:
    explicit TReader(FuzzedDataProvider& Data) : Data(Data) {}
    template <class T>
    void Int(T& V, Same<T> Lo, Same<T> Hi) {
        V = Data.ConsumeIntegralInRange<T>(Lo, Hi);
    }

private:
    FuzzedDataProvider& Data;
};

}  // namespace fuzz
