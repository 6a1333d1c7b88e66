/*
 * Plain data describing one in-app purchase, filled by either constructor and then read field by
 * field by the event senders.
 */
#pragma once

#include <string>

namespace apps {

// A purchase, copied on every hand-over.
struct InAppInfo {
    // Quantity "1"; receipt and signature the text "Null".
    InAppInfo(std::string inAppID, std::string currency, double price, std::string inAppType)
        : InAppID(std::move(inAppID)), Currency(std::move(currency)), Quantity("1"), Price(price),
          InAppType(std::move(inAppType)), Receipt("Null"), SignatureAndTransactionID("Null") {}
    // Five of the seven arguments are strings, so the compiler does not notice two of them
    // swapped; quantity comes before price here.
    InAppInfo(std::string inAppID, std::string currency, std::string quantity, double price, std::string inAppType,
              std::string receipt, std::string signatureAndTransactionID)
        : InAppID(std::move(inAppID)), Currency(std::move(currency)), Quantity(std::move(quantity)), Price(price),
          InAppType(std::move(inAppType)), Receipt(std::move(receipt)),
          SignatureAndTransactionID(std::move(signatureAndTransactionID)) {}

    std::string InAppID;
    std::string Currency;
    // Kept as text, so a sender that needs a number must convert it or supply its own.
    std::string Quantity;
    double Price;
    std::string InAppType;
    std::string Receipt;
    std::string SignatureAndTransactionID;
};

}  // namespace apps
