#pragma once

#include "base/ControleDeErro.h"
#include "core/ContextoSistema.h"
#include "core/TSGBD.h"
#include "data/Dataset.h"
#include "data/DbError.h"
#include "ui/BuscaIncremental.h"
#include "lookups/JanelaConsultaWindow.h"
#include "lookups/TipoConsulta.h"
#include "ui/DBGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QPointer>
#include <QTimer>

#include <algorithm>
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

    // For the logic whose kinds bring their columns (TConsultaFin, TConsultaContabil): a click
    // on a title goes to the logic with the column's field, and the grid lets go of the list
    // while the logic rebuilds it; `montado` shows it again.
    template <class Montado>
    void ligaGradeDosTipos(Montado montado)
    {
        connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int secao) {
            if (secao < 0 || secao >= m_consulta->colunas().size())
                return;
            const QString campo = m_consulta->colunas().at(secao).campo;
            protege([&] { m_consulta->DBGrid1TitleClick(campo); });
        });
        connect(m_consulta, &Logica::montando, this, [this] { DBGrid1->setDataset(nullptr); });
        connect(m_consulta, &Logica::montado, this, montado);
    }

    // The list the kind built: its caption, its columns with their titles and widths (a column
    // without one fits its contents, 360 pixels at the most).
    void mostraGradeDoTipo()
    {
        setWindowTitle(m_consulta->titulo());
        Dataset *ds = m_consulta->grade();
        QStringList campos;
        for (const ColunaConsulta &c : m_consulta->colunas()) {
            campos << c.campo;
            if (Field *f = ds->findField(c.campo))
                f->setDisplayLabel(c.titulo);
        }
        DBGrid1->setDataset(nullptr);
        DBGrid1->setColumns(campos);
        DBGrid1->setDataset(ds);
        const auto &colunas = m_consulta->colunas();
        for (int i = 0; i < colunas.size(); ++i) {
            if (colunas.at(i).largura > 0) {
                DBGrid1->setColumnWidth(i, colunas.at(i).largura);
            } else {
                DBGrid1->resizeColumnToContents(i);
                DBGrid1->setColumnWidth(i, std::min(DBGrid1->columnWidth(i), 360));
            }
        }
    }

    void ativa() override { m_consulta->FormActivate(); }
    void buscaMudou(const QString &texto) override { m_consulta->w_BuscaChange(texto); }
    void teclaDigitada(QChar tecla) override { m_consulta->w_BuscaKeyPress(tecla); }
    void buscaPendenteNoEnter(const QString &texto, const std::optional<QString> &textoDaSeta) override
    {
        BuscaPendenteNoEnter(*m_consulta, texto, textoDaSeta);
    }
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
