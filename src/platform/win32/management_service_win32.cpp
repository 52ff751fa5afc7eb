/*
 * Reads management data through the system's scripting COM objects and turns any failure into an
 * Exception with a readable message. SystemManagementService hands out one shared service; its
 * ConnectServer finds and creates the locator, connects to a namespace and returns a connection.
 * The connection's FirstObject runs a WQL query and wraps its first result, whose Property reads
 * one value and converts it by ValueOf into a null, scalar or array of text. One ComLibrary per
 * connection is shared through shared_ptr with every object taken from it, so it stays alive while
 * any of them does.
 */
#include <windows.h>

#include <oleauto.h>
#include <wbemdisp.h>

#include <cstdio>
#include <memory>

#include "base/exception.h"
#include "platform/management_service.h"
#include "platform/win32/com_support.h"

namespace px3 {

namespace {

// The service's own name for the failures met most, for services that give no error description.
std::string KnownFailureName(HRESULT result) {
    // Cast to unsigned long so the unsigned hex case labels compare against the code's bit
    // pattern; any code not listed falls back to "Failure".
    switch (static_cast<unsigned long>(result)) {
        case 0x80041017UL:
            return "Invalid query";
        case 0x80041010UL:
            return "Invalid class";
        case 0x8004100EUL:
            return "Invalid namespace";
        case 0x80041003UL:
            return "Access denied";
        default:
            return "Failure";
    }
}

// "The management service failed to WHAT: DESCRIPTION (0xCODE)", the description taken from the
// error information the failed call left, or from the code.
Exception ManagementFailure(std::string_view what, HRESULT result) {
    // The known name is the default and is replaced only by a non-empty description from the error
    // information.
    std::string description = KnownFailureName(result);
    ComRef<IErrorInfo> info;
    BSTR text = nullptr;
    // GetErrorInfo returns S_FALSE with no object when the failed call left none, so only S_OK
    // goes on to read a description.
    if (GetErrorInfo(0, info.Receive()) == S_OK && info && SUCCEEDED(info->GetDescription(&text)) &&
        text != nullptr) {
        if (SysStringLen(text) > 0) {
            // The length comes from SysStringLen rather than a terminating null.
            description = NarrowText(text, static_cast<int>(SysStringLen(text)));
        }
        // The string is freed whenever GetDescription returned one, even an empty one that was not
        // used.
        SysFreeString(text);
    }
    // "0x%08lX" writes at most 10 characters plus the null, well within 16; a code of 0x80041010
    // with no error information gives "...: Invalid class (0x80041010)".
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
    return Exception("The management service failed to " + std::string(what) + ": " + description +
                     " (" + code + ")");
}

// The text of a value that is no array; nothing when it does not convert.
std::optional<std::string> ScalarText(const VARIANT& value) {
    if (V_VT(&value) == VT_BSTR) {
        return NarrowText(V_BSTR(&value), static_cast<int>(SysStringLen(V_BSTR(&value))));
    }
    // The conversion only reads its source, which the header does not declare const.
    OwnedVariant text;
    // VARIANT_ALPHABOOL turns booleans into the words True or False instead of numbers.
    if (FAILED(VariantChangeType(&text.value, const_cast<VARIANT*>(&value), VARIANT_ALPHABOOL,
                                 VT_BSTR))) {
        // A value that has no text form, such as an object, gives nothing rather than an empty
        // string.
        return std::nullopt;
    }
    return NarrowText(V_BSTR(&text.value), static_cast<int>(SysStringLen(V_BSTR(&text.value))));
}

std::optional<ManagementValue> ArrayValue(const VARIANT& value) {
    // A by-reference array holds a pointer to the SAFEARRAY pointer, which is followed once.
    SAFEARRAY* array = (V_VT(&value) & VT_BYREF) ? *V_ARRAYREF(&value) : V_ARRAY(&value);
    // Masking off the array and by-reference flags leaves the element type.
    const VARTYPE type = V_VT(&value) & VT_TYPEMASK;
    LONG lower = 0;
    // The defaults make an empty range, so the loop runs zero times if the bounds are never
    // filled.
    LONG upper = -1;
    // Only one-dimensional arrays are read; anything else is not converted at all.
    if (array == nullptr || SafeArrayGetDim(array) != 1 ||
        FAILED(SafeArrayGetLBound(array, 1, &lower)) ||
        FAILED(SafeArrayGetUBound(array, 1, &upper))) {
        return std::nullopt;
    }
    std::vector<std::string> elements;
    // Bounds are inclusive: lower 0 and upper 2 read three elements.
    for (LONG index = lower; index <= upper; ++index) {
        OwnedVariant element;
        // An element of a typed array lands in the VARIANT's value field, which it then tags.
        const HRESULT result = type == VT_VARIANT
                                   ? SafeArrayGetElement(array, &index, &element.value)
                                   : SafeArrayGetElement(array, &index, &V_I8(&element.value));
        if (FAILED(result)) {
            // One unreadable element fails the whole array; no partial array is returned.
            return std::nullopt;
        }
        if (type != VT_VARIANT) {
            V_VT(&element.value) = type;
        }
        std::optional<std::string> text = ScalarText(element.value);
        if (!text) {
            return std::nullopt;
        }
        elements.push_back(std::move(*text));
    }
    return ManagementValue::Array(std::move(elements));
}

std::optional<ManagementValue> ValueOf(const VARIANT& value) {
    // Null and empty both become a null value, distinct from nothing, which means the read or
    // conversion failed.
    if (V_VT(&value) == VT_NULL || V_VT(&value) == VT_EMPTY) {
        return ManagementValue::Null();
    }
    if (V_VT(&value) & VT_ARRAY) {
        return ArrayValue(value);
    }
    std::optional<std::string> text = ScalarText(value);
    if (!text) {
        return std::nullopt;
    }
    return ManagementValue::Scalar(std::move(*text));
}

class Win32ManagementObject : public ManagementObject {
  public:
    Win32ManagementObject(std::shared_ptr<ComLibrary> com, ComRef<ISWbemObject> object)
        : com_(std::move(com)), object_(std::move(object)) {}

    // Each call fetches the property set afresh; any failing step, such as an unknown name, gives
    // nothing instead of throwing.
    std::optional<ManagementValue> Property(std::string_view name) override {
        ComRef<ISWbemPropertySet> properties;
        ComRef<ISWbemProperty> property;
        OwnedVariant value;
        const Bstr propertyName(name);
        if (FAILED(object_->get_Properties_(properties.Receive())) ||
            FAILED(properties->Item(propertyName.Get(), 0, property.Receive())) ||
            FAILED(property->get_Value(&value.value))) {
            return std::nullopt;
        }
        return ValueOf(value.value);
    }

  private:
    // Declared before object_, so it is destroyed after it and the COM reference is released while
    // the ComLibrary still exists.
    std::shared_ptr<ComLibrary> com_;
    ComRef<ISWbemObject> object_;
};

class Win32ManagementConnection : public ManagementConnection {
  public:
    Win32ManagementConnection(std::shared_ptr<ComLibrary> com, ComRef<ISWbemServices> services)
        : com_(std::move(com)), services_(std::move(services)) {}

    std::unique_ptr<ManagementObject> FirstObject(std::string_view query) override {
        const std::string what = "run the query " + std::string(query);
        ComRef<ISWbemObjectSet> objects;
        // With wbemFlagReturnImmediately the call returns before the query has run to completion,
        // so errors can surface later.
        HRESULT result =
            services_->ExecQuery(Bstr(query).Get(), Bstr("WQL").Get(), wbemFlagReturnImmediately,
                                 nullptr, objects.Receive());
        ComRef<IUnknown> enumerator;
        ComRef<IEnumVARIANT> items;
        if (SUCCEEDED(result)) {
            result = objects->get__NewEnum(enumerator.Receive());
        }
        if (SUCCEEDED(result)) {
            result = enumerator->QueryInterface(IID_IEnumVARIANT, items.ReceiveVoid());
        }
        // With an immediate return, the service reports a bad query at the first object.
        OwnedVariant item;
        // Next reports success with no item fetched when the result set is empty, and that case
        // returns nullptr.
        ULONG fetched = 0;
        if (SUCCEEDED(result)) {
            result = items->Next(1, &item.value, &fetched);
        }
        if (FAILED(result)) {
            throw ManagementFailure(what, result);
        }
        if (fetched == 0) {
            return nullptr;
        }
        ComRef<ISWbemObject> object;
        // If the item fails the type checks before QueryInterface runs, result is still a success,
        // so E_NOINTERFACE is reported in its place.
        if (V_VT(&item.value) != VT_DISPATCH || V_DISPATCH(&item.value) == nullptr ||
            FAILED(result = V_DISPATCH(&item.value)
                                ->QueryInterface(IID_ISWbemObject, object.ReceiveVoid()))) {
            throw ManagementFailure(what, FAILED(result) ? result : E_NOINTERFACE);
        }
        return std::make_unique<Win32ManagementObject>(com_, std::move(object));
    }

  private:
    // Declared before services_, so it outlives the services reference on destruction.
    std::shared_ptr<ComLibrary> com_;
    ComRef<ISWbemServices> services_;
};

class Win32ManagementService : public ManagementService {
  public:
    std::unique_ptr<ManagementConnection> ConnectServer(std::string_view computer,
                                                        std::string_view nameSpace) override {
        // A fresh ComLibrary is made for each connection before any COM call below.
        auto com = std::make_shared<ComLibrary>();
        CLSID locatorClass{};
        ComRef<ISWbemLocator> locator;
        ComRef<ISWbemServices> services;
        HRESULT result = CLSIDFromProgID(L"WbemScripting.SWbemLocator", &locatorClass);
        if (FAILED(result)) {
            throw ManagementFailure("find its scripting object", result);
        }
        result = CoCreateInstance(locatorClass, nullptr, CLSCTX_INPROC_SERVER, IID_ISWbemLocator,
                                  locator.ReceiveVoid());
        if (FAILED(result)) {
            throw ManagementFailure("create its scripting object", result);
        }
        // No user, password, locale, authority or context is given.
        result = locator->ConnectServer(Bstr(computer).Get(), Bstr(nameSpace).Get(), nullptr,
                                        nullptr, nullptr, nullptr, 0, nullptr, services.Receive());
        if (FAILED(result)) {
            // The message names the namespace but not the computer.
            throw ManagementFailure("connect to " + std::string(nameSpace), result);
        }
        return std::make_unique<Win32ManagementConnection>(std::move(com), std::move(services));
    }
};

}  // namespace

// A function-local static, built once on first call and shared by all callers.
ManagementService& SystemManagementService() {
    static Win32ManagementService service;
    return service;
}

}  // namespace px3
