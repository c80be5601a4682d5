#pragma once

#include <QVariant>

#include <functional>

// A batch of lines (an imported file, order or transfer, a column copied down) saves each line
// as the user would, but what a saved line redoes over the whole document (reading every line
// again, working out the totals, putting the grid on the line) would cost the batch more per
// line the longer the document is. While a LoteAdiado lives, the document's after-post step
// only notes that its end is owed; conclui() runs that end once, on the last line saved.
// Batches nest: only the outermost ends. A batch that goes without conclui() (a refusal, an
// error) drops what is owed, as the failed write is rolled back.
//
//   // the document
//   LoteAdiado::Controle m_lote{[this](const QVariant &linha) { releLinhas(); vaiPara(linha); }};
//   afterPost: if (m_lote.adia(sequencia)) return; releLinhas(); vaiPara(sequencia);
//   // the batch
//   LoteAdiado lote(m_lote);
//   for (...) { linhas.append(); ...; linhas.post(); }
//   lote.conclui();
class LoteAdiado {
public:
    // Kept by the document: the batches open, and the end owed, on the last line noted.
    class Controle {
    public:
        explicit Controle(std::function<void(const QVariant &ultimaLinha)> fim) : m_fim(std::move(fim)) {}
        bool emLote() const { return m_abertos > 0; }
        // Inside a batch, notes the end as owed and says so (the step then stops); `linha`, when
        // valid, becomes the line the end puts the grid on.
        bool adia(const QVariant &linha = {});

    private:
        friend class LoteAdiado;
        std::function<void(const QVariant &)> m_fim;
        int m_abertos = 0;
        bool m_devido = false;
        QVariant m_ultimaLinha;
    };

    explicit LoteAdiado(Controle &controle) : m_controle(controle) { ++m_controle.m_abertos; }
    ~LoteAdiado();
    LoteAdiado(const LoteAdiado &) = delete;
    LoteAdiado &operator=(const LoteAdiado &) = delete;

    // Ends the batch; the outermost runs the document's end if a line asked for it.
    void conclui();
    bool ativo() const { return m_ativo; }

private:
    // Leaves the batch; true when it was the outermost.
    bool sai();
    Controle &m_controle;
    bool m_ativo = true;
};
