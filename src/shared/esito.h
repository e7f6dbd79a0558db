#pragma once

#include <QString>
#include <optional>
#include <utility>

namespace shared {

// How a call of a service ended (the logic beside the windows: priorities, duplication, backups, the
// transfer, the summaries, the exports): done, or not done with the reason in Italian, ready to show.
// Services return one of these (or a type of their own that says more, like EsitoPriorita) and never
// throw; a failure leaves nothing half-written.
class [[nodiscard]] Esito {
public:
    Esito() = default; // done
    static Esito fallito(QString errore) {
        Esito e;
        e.m_ok = false;
        e.m_errore = std::move(errore);
        return e;
    }

    bool ok() const { return m_ok; }
    const QString& errore() const { return m_errore; }

private:
    bool m_ok = true;
    QString m_errore;
};

// A service's result with the value it computed when it was done.
template <class T> class [[nodiscard]] Risultato : public Esito {
public:
    Risultato(T valore) : m_valore(std::move(valore)) {}
    Risultato(Esito fallimento) : Esito(std::move(fallimento)) {}
    static Risultato fallito(QString errore) { return Risultato(Esito::fallito(std::move(errore))); }

    const T& valore() const { return *m_valore; }
    T& valore() { return *m_valore; }
    const T* operator->() const { return &*m_valore; }
    T* operator->() { return &*m_valore; }

private:
    std::optional<T> m_valore;
};

} // namespace shared
