#pragma once

#include "base/ControleDeErro.h"
#include "core/ContextoSistema.h"
#include "core/TSGBD.h"
#include "data/DbError.h"
#include "ui/BuscaIncremental.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <memory>
#include <optional>
#include <utility>

// What the stock-side lookup windows share over their logic object (TConsultaFor,
// TConsultaKits, TConsultaZelva, TConsultaMatMedCC, TConsultaAPac, TConsultaMatMed): the logic
// shows the window through its exibeModal and its search timer runs inside the window's error
// guard; the search box and the logic mirror each other; the box's keys reach the logic (Up and
// Down move its list, Esc leaves, Enter first runs the search the typed text still waits for and
// then goes to enterNaBusca, other typed keys to w_BuscaKeyPress); each showing activates the
// logic (ativa) and each closing tells it (FormClose). There is one window of a kind in a run,
// made again when the connection changed. Modal results: 1 confirmed, 2 left.
template <class Janela, class Logica>
class JanelaConsultaEstoque : public QDialog {
public:
    Logica &consulta() const { return *m_consulta; }

    static void descarta()
    {
        delete unica().data();
        unica() = nullptr;
    }

    void done(int resultado) override
    {
        m_consulta->FormClose();
        QDialog::done(resultado);
    }
    void reject() override { done(2); }

protected:
    JanelaConsultaEstoque(std::unique_ptr<Logica> consulta, QWidget *parent)
        : QDialog(parent), m_consulta(std::move(consulta))
    {
    }
    ~JanelaConsultaEstoque() override
    {
        m_consulta->exibeModal = nullptr;
        m_consulta->Timer1.stop();
    }

    // The run's window over the connection `transacao` names; `cria(ctx, pai)` makes one.
    template <class Cria>
    static Janela &instanciaSobre(Transaction &(TSGBD::*transacao)() const, QWidget *dono, Cria cria)
    {
        ContextoSistema &ctx = ContextoSistema::atual();
        if (!ctx.sgbd)
            throw DataError(QStringLiteral("Conexões não configuradas"));
        return instanciaSobre((ctx.sgbd->*transacao)(), dono, cria);
    }

    // The same over the transaction `trans` itself (another installation's database).
    template <class Cria>
    static Janela &instanciaSobre(Transaction &trans, QWidget *dono, Cria cria)
    {
        QPointer<Janela> &janela = unica();
        ContextoSistema &ctx = ContextoSistema::atual();
        if (janela && &janela->consulta().Query1.transaction() != &trans) {
            delete janela.data();
            janela = nullptr;
        }
        if (!janela)
            janela = cria(ctx, dono ? dono->window() : QApplication::activeWindow());
        return *janela;
    }

    // Ties the search box to the logic; called once the box exists.
    void ligaBusca(QLineEdit *busca)
    {
        m_busca = busca;
        busca->installEventFilter(this);
        connect(busca, &QLineEdit::textChanged, this, [this](const QString &t) { m_consulta->w_BuscaChange(t); });
        connect(m_consulta.get(), &Logica::textoBuscaDefinido, this, [this](const QString &t) {
            const QSignalBlocker b(m_busca);
            m_busca->setText(t);
            m_busca->end(false);
        });
        m_consulta->Timer1.disconnect(m_consulta.get());
        connect(&m_consulta->Timer1, &QTimer::timeout, this, [this] { protege([this] { m_consulta->Timer1Timer(); }); });
        m_consulta->exibeModal = [this] { return exec(); };
    }

    // The bottom bar's buttons, right-aligned in `linha`: the confirming default one (whose
    // click each window wires, some note the choice first) and the leaving one.
    void botoes(QHBoxLayout *linha, QPushButton *&ok, QPushButton *&fim, const QString &textoOk,
                const QString &textoFim)
    {
        linha->addStretch(1);
        ok = new QPushButton(textoOk, this);
        ok->setObjectName(QStringLiteral("BitBtn1"));
        ok->setDefault(true);
        fim = new QPushButton(textoFim, this);
        fim->setObjectName(QStringLiteral("BitBtn2"));
        fim->setAutoDefault(false);
        linha->addWidget(ok);
        linha->addWidget(fim);
        connect(fim, &QPushButton::clicked, this, [this] { done(2); });
    }

    // At each showing, before the search box takes the focus.
    virtual void ativa()
    {
        protege([this] { m_consulta->FormActivate(); });
    }
    // Enter in the search box: true when the window took it; otherwise the default button has it.
    virtual bool enterNaBusca() { return false; }

    void showEvent(QShowEvent *event) override
    {
        QDialog::showEvent(event);
        m_textoDaSeta.reset();
        ativa();
        m_busca->setFocus();
    }

    bool eventFilter(QObject *obj, QEvent *event) override
    {
        if (obj == m_busca && event->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(event);
            switch (k->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down: {
                const bool cima = k->key() == Qt::Key_Up;
                protege([&] { m_consulta->w_BuscaKeyDown(cima); });
                m_textoDaSeta = m_busca->text();
                return true;
            }
            case Qt::Key_Escape:
                done(2);
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // A failed search keeps the dialog open on its error.
                if (!protege([this] { BuscaPendenteNoEnter(*m_consulta, m_busca->text(), m_textoDaSeta); }))
                    return true;
                if (enterNaBusca())
                    return true;
                break;
            default:
                if (!k->text().isEmpty())
                    m_consulta->w_BuscaKeyPress(k->text().at(0));
            }
        }
        return QDialog::eventFilter(obj, event);
    }

    std::unique_ptr<Logica> m_consulta;

private:
    static QPointer<Janela> &unica()
    {
        static QPointer<Janela> janela;
        return janela;
    }

    QLineEdit *m_busca = nullptr;
    std::optional<QString> m_textoDaSeta;
};
