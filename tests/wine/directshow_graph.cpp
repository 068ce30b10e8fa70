/*
 * Builds a playback graph by hand, filter by filter, runs it once and returns a record of how far
 * it got. One chain of HRESULTs carries control: build, upstream, connect and run are each tried
 * after the one before succeeded, and a stage that was not reached keeps its initial E_FAIL.
 * Samples arrive through a callback object on the streaming thread and are taken out under a lock
 * once the graph has been stopped. The helpers pass COM references by hand, so each pin, filter
 * and media type obtained has its matching release here.
 */
#include "tests/wine/directshow_graph.h"

#include <dshow.h>
#include <qedit.h>

#include <cstdio>
#include <algorithm>
#include <cstddef>
#include <cstring>

namespace winetest {

namespace {

// The toolchain's headers declare no CLSID of these two filters (its
// library has them); the documented values.
constexpr CLSID SampleGrabberClsid = {0xC1F400A0, 0x3F08, 0x11D3, {0x9F, 0x0B, 0x00, 0x60, 0x08, 0x03, 0x9E, 0x37}};
constexpr CLSID NullRendererClsid = {0xC1F400A4, 0x3F08, 0x11D3, {0x9F, 0x0B, 0x00, 0x60, 0x08, 0x03, 0x9E, 0x37}};

// Clears the pointer after releasing it, so a null or already released pointer passes through
// harmlessly and cleanup can run whichever step failed.
template <typename T>
void Release(T*& object) {
    if (object) object->Release();
    object = nullptr;
}

// Keeps a copy of every sample the grabber passes on; called on the
// graph's streaming thread.
class SampleCopies : public ISampleGrabberCB {
public:
    SampleCopies() { InitializeCriticalSection(&lock_); }
    ~SampleCopies() { DeleteCriticalSection(&lock_); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (iid == IID_IUnknown || iid == IID_ISampleGrabberCB) {
            *object = static_cast<ISampleGrabberCB*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Lives on the caller's stack, longer than the graph.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE SampleCB(double, IMediaSample*) override { return S_OK; }
    // The bytes are copied before returning because the buffer belongs to the caller. A zero or
    // negative length still adds an empty entry, which keeps the number of entries equal to the
    // number of calls.
    HRESULT STDMETHODCALLTYPE BufferCB(double, BYTE* buffer, LONG length) override {
        EnterCriticalSection(&lock_);
        samples_.emplace_back(buffer, buffer + (length > 0 ? length : 0));
        LeaveCriticalSection(&lock_);
        return S_OK;
    }

    // Swaps the store with an empty vector, so the lock is held briefly and a second call returns
    // just what arrived since the first.
    std::vector<std::vector<std::uint8_t>> Take() {
        EnterCriticalSection(&lock_);
        std::vector<std::vector<std::uint8_t>> taken;
        taken.swap(samples_);
        LeaveCriticalSection(&lock_);
        return taken;
    }

private:
    CRITICAL_SECTION lock_;
    std::vector<std::vector<std::uint8_t>> samples_;
};

// The first pin of a direction that is not connected yet.
IPin* FreePin(IBaseFilter* filter, PIN_DIRECTION direction) {
    IEnumPins* pins = nullptr;
    if (FAILED(filter->EnumPins(&pins))) return nullptr;
    IPin* found = nullptr;
    IPin* pin = nullptr;
    while (!found && pins->Next(1, &pin, nullptr) == S_OK) {
        PIN_DIRECTION pinDirection;
        IPin* peer = nullptr;
        // The peer pointer is set when a pin is already connected, and carries a reference that
        // the else branch must drop. The pin that is kept leaves the loop unreleased, so the
        // caller owns it.
        if (SUCCEEDED(pin->QueryDirection(&pinDirection)) && pinDirection == direction &&
            pin->ConnectedTo(&peer) == VFW_E_NOT_CONNECTED) {
            found = pin;
        } else {
            Release(peer);
            pin->Release();
        }
    }
    pins->Release();
    return found;
}

// Connects the two filters' free pins directly, so that the graph adds no
// filter of its own between them.
HRESULT ConnectFilters(IGraphBuilder* graph, IBaseFilter* from, IBaseFilter* to) {
    IPin* out = FreePin(from, PINDIR_OUTPUT);
    IPin* in = FreePin(to, PINDIR_INPUT);
    // E_FAIL also stands for a filter with no free pin of the needed direction; the pin that was
    // found is still released below.
    const HRESULT hr = out && in ? graph->ConnectDirect(out, in, nullptr) : E_FAIL;
    Release(out);
    Release(in);
    return hr;
}

// When creation succeeds but adding to the graph fails, the filter is left set, so the caller must
// release it after a failure too.
HRESULT AddFilter(IGraphBuilder* graph, const CLSID& clsid, const wchar_t* name, IBaseFilter*& filter) {
    HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                  reinterpret_cast<void**>(&filter));
    if (SUCCEEDED(hr)) hr = graph->AddFilter(filter, name);
    return hr;
}

// Frees what the type points to, not the structure itself, so it serves types on the stack as well
// as allocated ones.
void FreeFormat(AM_MEDIA_TYPE& type) {
    CoTaskMemFree(type.pbFormat);
    if (type.pUnk) type.pUnk->Release();
}

// The header of a VIDEOINFOHEADER format, when the type has one.
bool VideoHeader(const AM_MEDIA_TYPE& type, BITMAPINFOHEADER& header, std::size_t size) {
    const std::size_t at = offsetof(VIDEOINFOHEADER, bmiHeader);
    if (type.formattype != FORMAT_VideoInfo || type.cbFormat < sizeof(VIDEOINFOHEADER)) return false;
    // The size may exceed the header, to take in colour masks stored right after it. With the
    // header at offset 48 and room for 52 bytes, a format of 88 bytes yields 40 and leaves the
    // masks untouched, while one of 100 bytes yields all 52.
    std::memcpy(&header, type.pbFormat + at, std::min<std::size_t>(size, type.cbFormat - at));
    return true;
}

// Works while the output pin is unconnected, since FreePin passes over connected ones; otherwise
// the list comes back empty.
std::vector<GraphRun::Offer> OffersOf(IBaseFilter* filter) {
    std::vector<GraphRun::Offer> offers;
    IPin* out = FreePin(filter, PINDIR_OUTPUT);
    IEnumMediaTypes* types = nullptr;
    if (out && SUCCEEDED(out->EnumMediaTypes(&types))) {
        AM_MEDIA_TYPE* type = nullptr;
        while (types->Next(1, &type, nullptr) == S_OK) {
            GraphRun::Offer offer{type->subtype, {}};
            if (VideoHeader(*type, offer.header, sizeof(offer.header))) offers.push_back(offer);
            // Runs for skipped types as well: the enumerator hands over ownership of both the
            // format block and the structure.
            FreeFormat(*type);
            CoTaskMemFree(type);
        }
        types->Release();
    }
    Release(out);
    return offers;
}

}  // namespace

std::string HresultText(HRESULT hr) {
    char text[16];
    std::snprintf(text, sizeof(text), "0x%08lX", static_cast<unsigned long>(hr));
    return text;
}

GraphRun RunGrabberGraph(const std::wstring& movie, const GUID& subtype, DWORD timeoutMs) {
    GraphRun result;
    SampleCopies copies;
    IGraphBuilder* graph = nullptr;
    IBaseFilter *source = nullptr, *splitter = nullptr, *decompressor = nullptr, *grabberFilter = nullptr,
                *renderer = nullptr;
    IFileSourceFilter* file = nullptr;
    ISampleGrabber* grabber = nullptr;
    IMediaControl* control = nullptr;
    IMediaEvent* events = nullptr;

    HRESULT hr = CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                  reinterpret_cast<void**>(&graph));
    if (SUCCEEDED(hr)) hr = AddFilter(graph, CLSID_AsyncReader, L"File Source", source);
    if (SUCCEEDED(hr)) hr = source->QueryInterface(IID_IFileSourceFilter, reinterpret_cast<void**>(&file));
    if (SUCCEEDED(hr)) hr = file->Load(movie.c_str(), nullptr);
    if (SUCCEEDED(hr)) hr = AddFilter(graph, CLSID_AviSplitter, L"AVI Splitter", splitter);
    if (SUCCEEDED(hr)) hr = AddFilter(graph, CLSID_AVIDec, L"AVI Decompressor", decompressor);
    if (SUCCEEDED(hr)) hr = AddFilter(graph, SampleGrabberClsid, L"Sample Grabber", grabberFilter);
    if (SUCCEEDED(hr)) hr = grabberFilter->QueryInterface(IID_ISampleGrabber, reinterpret_cast<void**>(&grabber));
    if (SUCCEEDED(hr)) {
        AM_MEDIA_TYPE type{};
        type.majortype = MEDIATYPE_Video;
        type.subtype = subtype;
        // Must precede the connection to the decompressor, because this type is what restricts the
        // subtype the grabber accepts there.
        hr = grabber->SetMediaType(&type);
    }
    if (SUCCEEDED(hr)) hr = grabber->SetBufferSamples(FALSE);
    // 1: BufferCB, a copy of each sample's bytes.
    if (SUCCEEDED(hr)) hr = grabber->SetCallback(&copies, 1);
    if (SUCCEEDED(hr)) hr = AddFilter(graph, NullRendererClsid, L"Null Renderer", renderer);
    if (SUCCEEDED(hr)) hr = graph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&control));
    if (SUCCEEDED(hr)) hr = graph->QueryInterface(IID_IMediaEvent, reinterpret_cast<void**>(&events));
    // Holds the first failure of the chain above, or the result of its last step.
    result.build = hr;

    if (SUCCEEDED(result.build)) {
        hr = ConnectFilters(graph, source, splitter);
        if (SUCCEEDED(hr)) hr = ConnectFilters(graph, splitter, decompressor);
        result.upstream = hr;
    }
    if (SUCCEEDED(result.upstream)) {
        // Read before the next line connects the output pin, and kept even if that connection then
        // fails.
        result.offers = OffersOf(decompressor);
        result.connect = ConnectFilters(graph, decompressor, grabberFilter);
    }
    if (SUCCEEDED(result.connect)) {
        AM_MEDIA_TYPE type{};
        // The type starts zeroed, so FreeFormat has nothing to free if this call fails, and the
        // result's format stays zero.
        if (SUCCEEDED(grabber->GetConnectedMediaType(&type)))
            VideoHeader(type, result.format.header, sizeof(result.format));
        FreeFormat(type);
        hr = ConnectFilters(graph, grabberFilter, renderer);
        // A renderer that does not connect is reported as a failed connect, which also keeps the
        // graph from being run.
        if (FAILED(hr)) result.connect = hr;
    }
    if (SUCCEEDED(result.connect)) {
        result.run = control->Run();
        // On a timeout the failure code lands in completion and the run is cut short by the Stop
        // below.
        if (SUCCEEDED(result.run)) result.completion = events->WaitForCompletion(timeoutMs, &result.event);
        // Ends streaming before the samples are taken, so that the callback adds no more of them.
        control->Stop();
    }
    result.samples = copies.Take();

    Release(events);
    Release(control);
    Release(grabber);
    Release(file);
    for (IBaseFilter* filter : {renderer, grabberFilter, decompressor, splitter, source})
        if (filter) filter->Release();
    // The graph and its filters must be gone before this function returns: the grabber holds a
    // pointer to the local copies object, whose reference counting does not keep it alive.
    Release(graph);
    return result;
}

}  // namespace winetest
