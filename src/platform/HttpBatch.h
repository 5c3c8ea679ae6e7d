#pragma once
// Fetches of many small files of one site side by side: a run of files one
// after the other waits a round trip (and the server's answer) for each. Each
// file comes with its signature (the same address + ".sig"), both over the
// same kept-alive connection, and the caller's check judges the pair before
// anything is handed back; the results keep the order of the list.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

struct THttpBatchResult {
    bool ok = false;        // fetched whole and accepted by the check
    QByteArray data;        // the file; empty unless ok
    QByteArray signature;   // the text at url + ".sig"; empty unless ok
    QString error;          // why not, for the log; empty when ok
};

// Judges a fetched file and its signature; runs on a fetching thread, so it
// reads only what no one changes meanwhile. index: the file's place in the list.
using THttpBatchCheck = std::function<bool(int index, const QByteArray& data, const QByteArray& signature)>;

// Called on the calling thread while the batch runs, after each file and at
// least every few milliseconds: files done so far and the list's length.
// Returning false stops the batch: files not yet fetched count as not
// fetched ("stopped"), the ones done keep their results.
using THttpBatchProgress = std::function<bool(int done, int total)>;

class THttpBatch {
public:
    static constexpr int kConnections = 4;

    explicit THttpBatch(int timeoutMs, int connections = kConnections);

    // Every url of the list with its signature. Same addresses and failures
    // as HttpGet: a file that could not be fetched, whose status was not 200
    // or that the check refused is a result with ok false and its reason.
    QList<THttpBatchResult> Fetch(const QStringList& urls, const THttpBatchCheck& check,
                                  const THttpBatchProgress& progress = {}) const;

private:
    int timeoutMs_;
    int connections_;
};
