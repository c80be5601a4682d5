#pragma once

#include "core/TDadosAmbiente.h"

#include <utility>

// A second workstation in the same test: connections of its own to the same database files (a
// second connection module and central data module over the same config.ini), so what it
// writes is another attachment's work, committed or not, as on a server. It is the running
// workstation only inside vez(): the screens it opens take its connections when they are
// created, and its keys are typed there.
//
//   OutraEstacao b(a);
//   auto janela = b.vez([] { return std::make_unique<TCad_ProdutosWindow>(); });
//   b.vez([&] { QTest::keyClick(janela.get(), Qt::Key_G, Qt::ControlModifier); });
class OutraEstacao {
public:
    explicit OutraEstacao(AmbienteDados &a);

    template <class F>
    decltype(auto) vez(F &&f)
    {
        struct Troca {
            ContextoSistema &ctx;
            TSGBD *sgbd;
            TDados *dados;
            ~Troca()
            {
                ctx.sgbd = sgbd;
                ctx.dados = dados;
            }
        } troca{m_a.ctx, m_a.ctx.sgbd, m_a.ctx.dados};
        m_a.ctx.sgbd = &m_sgbd;
        m_a.ctx.dados = m_dados.get();
        return std::forward<F>(f)();
    }

    TSGBD &sgbd() { return m_sgbd; }

private:
    AmbienteDados &m_a;
    TSGBD m_sgbd;
    std::unique_ptr<TDados> m_dados;
};

inline OutraEstacao::OutraEstacao(AmbienteDados &a) : m_a(a), m_sgbd(a.dbs.folder())
{
    vez([&] { m_dados = std::make_unique<TDados>(m_sgbd, m_a.ctx); });
}
