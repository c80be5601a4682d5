#pragma once

#include "base/ControleDeErro.h"
#include "core/ContextoSistema.h"
#include "core/TSGBD.h"
#include "data/DbError.h"
#include "lookups/JanelaConsultaWindow.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <memory>

// A dedicated lookup window on the common frame over its logic object (TConsultaFin,
// TConsultaContabil, TConsultaConvenio, TConsultaMedicos): the logic shows the window through
// its exibeModal, its search timer runs inside the window's error guard, it writes the search
// box, and the box's changes, typed keys, the showing and the closing go to it. There is one
// window of a kind in a run, kept with the run's dialogs.
template <class Janela, class Logica>
class JanelaConsultaDedicada : public JanelaConsultaWindow {
public:
    Logica &consulta() const { return *m_consulta; }

    static void descarta()
    {
        QPointer<Janela> &janela = unica();
        delete janela.data();
        janela = nullptr;
    }

protected:
    JanelaConsultaDedicada(const QString &nome, const QString &textoOk, const QString &textoFim, Logica &consulta,
                           QWidget *parent)
        : JanelaConsultaWindow(nome, textoOk, textoFim, parent), m_consulta(&consulta)
    {
        connect(m_consulta, &Logica::textoBuscaDefinido, this, [this](const QString &t) { escreveBusca(t); });
        m_consulta->Timer1.disconnect(m_consulta);
        connect(&m_consulta->Timer1, &QTimer::timeout, this, [this] { protege([&] { m_consulta->Timer1Timer(); }); });
        m_consulta->exibeModal = [this] { return exec(); };
    }
    ~JanelaConsultaDedicada() override
    {
        m_consulta->exibeModal = nullptr;
        m_consulta->Timer1.stop();
    }

    // The run's window; one made over another run's connections (its faturamento transaction,
    // `faturaDa(consulta)`, is not the current one) is not reused. `cria(ctx, fatura, pai)`
    // makes a new one.
    template <class FaturaDa, class Cria>
    static Janela &instanciaSobre(QWidget *dono, FaturaDa faturaDa, Cria cria)
    {
        QPointer<Janela> &janela = unica();
        ContextoSistema &ctx = ContextoSistema::atual();
        if (!ctx.sgbd)
            throw DataError(QStringLiteral("Conexões não configuradas"));
        Transaction &fatura = ctx.sgbd->TransFatura();
        if (janela && &faturaDa(janela->consulta()) != &fatura) {
            delete janela.data();
            janela = nullptr;
        }
        if (!janela) {
            QWidget *pai = dono ? dono->window() : QApplication::activeWindow();
            janela = cria(ctx, fatura, pai);
            registraDaExecucao(janela);
        }
        return *janela;
    }

    void ativa() override { m_consulta->FormActivate(); }
    void buscaMudou(const QString &texto) override { m_consulta->w_BuscaChange(texto); }
    void teclaDigitada(QChar tecla) override { m_consulta->w_BuscaKeyPress(tecla); }
    void fecha() override { m_consulta->FormClose(); }

    // Set when the window owns its logic.
    std::unique_ptr<Logica> m_proprio;
    Logica *m_consulta;

private:
    static QPointer<Janela> &unica()
    {
        static QPointer<Janela> janela;
        return janela;
    }
};
