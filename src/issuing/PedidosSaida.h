#pragma once

#include "data/Dataset.h"
#include "data/Decimal.h"
#include "documento/SessaoDocumento.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

class Documento;
class ItensSaida;
class QTimer;

// Ward requests on the exit screen: serving one into a new exit (the checks of the request, its
// review in the request viewer, the header with the claim of the request, the lines by the
// exit's own line rules or by the database, the kits, the check of every line against the
// patient and the balances, and the stamping), the list of requests waiting for this stock
// ("Lista Pedidos") and the request items left pending ("Itens Pendentes").
//
// It belongs to the exit screen (TCad_Saida), which hands it the exit it writes through (the
// document's steps, its header, lines and kits, the lines' rules, the patient panel's dataset,
// the running stock and the server's clock, all the screen's and read at each use); the window
// sets its hooks. A pending item served is closed by the screen, which owns the closing.
//
//   PedidosSaida pedidos(dados, {documento, saida1, saida2, saida3, itens, paciente,
//                                tratamentoHabilitado, estoque, relogio});
//   saida1.append();
//   pedidos.DigitaPedido("1234");   // the request becomes the exit shown, its lines filled
class PedidosSaida : public QObject, private SessaoDocumento {
    Q_OBJECT
public:
    // The exit the requests are served into.
    struct Saida {
        Documento &documento;       // new exit, save, show, the newest exit
        Dataset &cabecalho;         // SAIDA1
        Dataset &linhas;            // SAIDA2
        Dataset &kits;              // SAIDA3
        ItensSaida &itens;          // the lines' rules and balances
        Dataset &paciente;          // the patient panel's query, by ATENDIMENTO
        bool &tratamentoHabilitado; // the treatment box; off for a patient not found
        const QString &estoque;     // the running stock
        const std::function<QDateTime()> &relogio; // the server's clock
    };
    PedidosSaida(TDados &dados, Saida saida, QObject *parent = nullptr);

    // ---- serving a ward request (PedidosSaida.cpp)
    // The request viewer, shown modally for request `numero`: `autoriza` opens it for
    // authorisation, `somenteLeitura` locks its quantity columns. True when closed with
    // "Continuar Dispensando"; unset, the import goes on without review.
    std::function<bool(qint64 numero, bool autoriza, bool somenteLeitura)> VisualizaPedido;
    // Focus moves to the request box, or to the header's date after an import.
    std::function<void()> FocaPedido;
    std::function<void()> FocaData;
    // The exit page comes to the front (serving from a list tab).
    std::function<void()> MostraPaginaSaida;
    // A request number typed into the request box of a new exit: a text that is no whole
    // number is refused; otherwise the import runs.
    void DigitaPedido(const QString &texto);
    // The import, when the request box is left on a new exit with a request number.
    void w_PedidoExit();
    // The exit that served request `pedido` (exits made from prescriptions left out); 0: none.
    qint64 SaidaDoPedido(qint64 pedido);
    // A request line's quantity to serve: the authorised one, else the requested one, else 0.
    static Decimal QuantidadeAutorizada(const QVariant &autorizado, const QVariant &quantidade);

    // ---- the request list tab, "Lista Pedidos" (PedidosSaidaLista.cpp)
    struct FiltroPedidos {
        enum class Impresso { Sim, Nao, Todos };
        enum class Autorizacao { Autorizado, NaoAutorizado, Todos };
        QDate de = QDate::currentDate(), ate = QDate::currentDate();
        bool todosEstoques = false;                     // "Todos os Estoques"
        Impresso impresso = Impresso::Sim;              // "Impresso"
        Autorizacao autorizacao = Autorizacao::Todos;   // "Autorização"
        bool porCCusto = false;                         // "Centro Custo"
        qint64 ccusto = 0;
    };
    FiltroPedidos FiltroPedido;
    Dataset ListaPedido{transZelva(), this};
    Dataset ItensPedido{transZelva(), this};
    Dataset KitsPedido{transZelva(), this};
    // The caption of a discharge reason (CPS1.MOTIVO); empty for another code.
    static QString MotivoAlta(const QString &motivo);
    // user.ini [main] estoque, or the running stock when it is 0 or absent.
    int EstoqueDaLista() const;
    int AbreListaPedido();
    // Opening the tab: the list and the 80-second refresh.
    void TabSheet4Show();
    // "Refresh Automático".
    void cbAutoClick(bool ligado);
    // One tick of the refresh: true when the list grew (the user was warned).
    bool Timer3Timer();
    QTimer *Timer3 = nullptr;
    // Beeps and brings the main window to the front.
    std::function<void()> AvisaNovoPedido;
    // A double click on the request under the cursor.
    void DBGrid3DblClick();

    // ---- the pending items tab, "Itens Pendentes" (PedidosSaidaPendentes.cpp)
    struct FiltroPendentes {
        QDate de = QDate::currentDate(), ate = QDate::currentDate();
        bool porCCusto = false; // CheckBox6 with the code box Edit2
        QString ccusto;
        bool porItem = false;   // CheckBox8 with the item box Edit3
        QString item;
        bool dispensados = false; // "Dispensados"
    };
    FiltroPendentes FiltroPendente;
    Dataset Pendentes{transZelva(), this};
    // "Atualizar": the list with the filter; returns the row count.
    int BitBtn6Click();
    // The pending item under the cursor becomes a new exit of the running stock with its one
    // line, saved; returns its index, for MarcaPendenteDispensado once the exit is closed.
    // 0: the list shows no item.
    qint64 LancaPendente();
    // Pending item `indice` was served: marked with the moment, and the list reloaded.
    void MarcaPendenteDispensado(qint64 indice);
    // A request item left pending on the exit shown (the pending items tab lists it); the
    // prescription conversion records its own this way too.
    void GravaPendente(qint64 produto, qint64 pedido, const Decimal &quantidade);

private:
    QString parametro(const char *chave) const;
    QDateTime agora() const;
    void abrePaciente(qint64 atendimento);
    void instalaListaPedido();
    void PreencheItensPedido(qint64 pedido, qint64 codsaida);
    void CopiaKitsPedido(qint64 pedido);
    void ConfereItensPedido(qint64 pedido);
    void CarimbaItensPedido(qint64 codsaida);

    Documento &m_documento;
    Dataset &Saida1;
    Dataset &Saida2;
    Dataset &Saida3;
    ItensSaida &Itens;
    Dataset &Paciente;
    bool &TratamentoHabilitado;
    const QString &Estoque;
    const std::function<QDateTime()> &m_relogio;
};
